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
