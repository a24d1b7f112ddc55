#pragma once
// A path value: the text composed last and the length of its folder part.
// Pure string logic; no system call here (TempPath aside, in TempPath.h).
#include <string>

class FilePath
{
public:
    FilePath () = default;
    explicit FilePath (char const * text) { Change (text); }
    explicit FilePath (std::string const & text) { Change (text); }

    // Drops one trailing separator. Given another FilePath, takes its folder.
    void Change (char const * text);
    void Change (std::string const & text) { Change (text.c_str ()); }
    void Change (FilePath const & other);
    void Clear ();

    // These return the object's own characters, valid until the next operation.
    char const * GetDir ();
    char const * GetFilePath (char const * name);
    char const * GetAllFilesPath () { return GetFilePath ("*.*"); }
    void DirDown (char const * name);
    void DirUp ();

    std::string const & Text () const { return _text; }
    unsigned FolderLength () const { return _folderLen; }
    bool IsEmpty () const { return _folderLen == 0; }

    static bool IsSeparator (char c) { return c == '\\' || c == '/'; }

private:
    void CutToFolder () { _text.resize (_folderLen); }

    std::string _text;
    unsigned _folderLen = 0;
};
