#pragma once
// A text builder. The first c_str() freezes the text: anything appended
// afterwards is not seen by later calls.
//
// It formats by itself rather than through a standard output string stream:
// in a statically linked program the stream drags in the whole locale
// machinery, some 800 KB of the executable's 1 MB.
#include <string>
#include <type_traits>

class Msg
{
public:
    // A number in upper-case hexadecimal, padded with zeros to at least width digits.
    struct Hex
    {
        unsigned long long value;
        int width;
    };

    Msg & operator<< (char const * text)
    {
        if (!_frozen && text != nullptr)
            _text += text;
        return *this;
    }
    Msg & operator<< (std::string const & text)
    {
        if (!_frozen)
            _text += text;
        return *this;
    }
    Msg & operator<< (char c)
    {
        if (!_frozen)
            _text += c;
        return *this;
    }
    template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char> &&
                                                !std::is_same_v<T, bool>>>
    Msg & operator<< (T value)
    {
        if (_frozen)
            return *this;
        using U = std::make_unsigned_t<T>;
        U magnitude = static_cast<U> (value);
        if constexpr (std::is_signed_v<T>)
        {
            if (value < 0)
            {
                _text += '-';
                magnitude = static_cast<U> (U (0) - magnitude);
            }
        }
        AppendDigits (magnitude, 10, 1);
        return *this;
    }
    Msg & operator<< (Hex hex)
    {
        if (!_frozen)
            AppendDigits (hex.value, 16, hex.width);
        return *this;
    }

    char const * c_str () noexcept
    {
        _frozen = true;
        return _text.c_str ();
    }

private:
    void AppendDigits (unsigned long long value, unsigned base, int width)
    {
        char digits [64];
        int n = 0;
        do
        {
            digits [n++] = "0123456789ABCDEF" [value % base];
            value /= base;
        } while (value != 0);
        for (int pad = n; pad < width && pad < 64; ++pad)
            _text += '0';
        while (n > 0)
            _text += digits [--n];
    }

    std::string _text;
    bool _frozen = false;
};
