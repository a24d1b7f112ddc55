#pragma once
// A scratch folder under the temporary folder, emptied when made and removed
// when gone. Set-up and checks use the raw file calls.
#include <string>

namespace TestKit
{
    void RemoveTree (std::string const & path);
    bool PathExists (std::string const & path);
    bool IsDirectory (std::string const & path);
    void MakeDirs (std::string const & path);
    // Writes a file (creating its folders); read-only when asked.
    void WriteFile (std::string const & path, std::string const & content = "x", bool readOnly = false);
    std::string ReadFile (std::string const & path);

    // A directory symbolic link as a user of the machine makes one: with ln -s
    // on the Linux side, since Wine's own CreateSymbolicLink makes none. The
    // system shows it as a folder with FILE_ATTRIBUTE_REPARSE_POINT. False when
    // none could be made. RemoveTree must never be given one: it follows links.
    bool MakeDirectoryLink (std::string const & link, std::string const & target);
    bool IsLink (std::string const & path);
    // Removes the link itself, never what it points to.
    void RemoveLink (std::string const & link);

    class ScratchFolder
    {
    public:
        // %TEMP%\vantrel-tests\<name>
        explicit ScratchFolder (char const * name);
        ~ScratchFolder ();
        ScratchFolder (ScratchFolder const &) = delete;
        ScratchFolder & operator= (ScratchFolder const &) = delete;

        std::string const & Path () const { return _path; }
        std::string operator/ (std::string const & rel) const { return _path + "\\" + rel; }

    private:
        std::string _path;
    };
}
