/*
 * Keeps a path in _text, with _folderLen marking where its folder ends. Each operation first cuts
 * _text back to the folder, so a name added by GetFilePath lasts only until the next call.
 */
#include "platform/FilePath.h"

void FilePath::Change (char const * text)
{
    _text = text != nullptr ? text : "";
    if (!_text.empty () && IsSeparator (_text.back ()))
        _text.pop_back ();
    _folderLen = static_cast<unsigned> (_text.size ());
}

void FilePath::Change (FilePath const & other)
{
    // GetDir cuts the text it returns, so a const source is read through a copy.
    FilePath copy (other);
    Change (copy.GetDir ());
}

void FilePath::Clear ()
{
    _text.clear ();
    _folderLen = 0;
}

char const * FilePath::GetDir ()
{
    CutToFolder ();
    // A bare drive ("C:") is shown as its root, though the folder part stays two characters.
    if (_folderLen == 2 && _text [1] == ':')
        _text += '\\';
    return _text.c_str ();
}

char const * FilePath::GetFilePath (char const * name)
{
    CutToFolder ();
    if (!_text.empty () && !IsSeparator (name [0]))
        _text += '\\';
    _text += name;
    return _text.c_str ();
}

void FilePath::DirDown (char const * name)
{
    CutToFolder ();
    if (!_text.empty ())
        _text += '\\';
    _text += name;
    _folderLen = static_cast<unsigned> (_text.size ());
}

void FilePath::DirUp ()
{
    CutToFolder ();
    // From "C:\a\b" the last separator, at index 4, leaves "C:\a"; without any separator the path
    // stays as it is.
    for (unsigned i = _folderLen; i > 0; --i)
    {
        if (IsSeparator (_text [i - 1]))
        {
            _folderLen = i - 1;
            _text.resize (_folderLen);
            return;
        }
    }
}
