#pragma once
// The file version a module carries in its version resource, read without the
// version-information DLL: the fixed part of the resource is found by its signature.
#include <windows.h>

#include <string>

// "1.0.0.0"; empty when the module has no version resource.
std::string ModuleVersionText (HMODULE module) noexcept;
