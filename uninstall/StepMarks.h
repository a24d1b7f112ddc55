#pragma once
// Marks between the steps of the uninstall. The shipped program compiles them
// to nothing; the benchmark's build of the same sources (VANTREL_STEP_MARKS)
// records the moment of each, so that the steps can be timed from inside.
#ifdef VANTREL_STEP_MARKS
void MarkStep (char const * name) noexcept;
#else
inline void MarkStep (char const *) noexcept {}
#endif
