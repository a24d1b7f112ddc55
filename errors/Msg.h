#pragma once
// A text builder. The first c_str() freezes the text: anything appended
// afterwards is not seen by later calls.
#include <sstream>
#include <string>

class Msg
{
public:
    template <class T>
    Msg & operator<< (T const & value)
    {
        _out << value;
        return *this;
    }

    char const * c_str ()
    {
        if (!_cached)
        {
            _text = _out.str ();
            _cached = true;
        }
        return _text.c_str ();
    }

private:
    std::ostringstream _out;
    std::string _text;
    bool _cached = false;
};
