#pragma once
#include "platform/FilePath.h"

// The system's temporary folder, without its trailing backslash.
// When the system cannot tell it, the path is empty.
class TempPath : public FilePath
{
public:
    TempPath ();
};
