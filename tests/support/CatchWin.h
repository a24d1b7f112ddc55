#pragma once
// Runs f and hands back the Win::Exception it throws; a test failure when none comes.
#include <gtest/gtest.h>

#include "errors/Exception.h"

namespace TestKit
{
    template <class F>
    Win::Exception CatchWin (F f)
    {
        try
        {
            f ();
        }
        catch (Win::Exception const & e)
        {
            return e;
        }
        ADD_FAILURE () << "no Win::Exception";
        return Win::Exception ();
    }
}
