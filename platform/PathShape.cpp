/*
 * Classifies and compares path texts purely as strings. ClassifyPath reads at most the first four
 * characters to tell the kinds of path apart. The other tests drop trailing separators with
 * TrimmedLength and accept either separator wherever FilePath::IsSeparator does. Only ASCII
 * letters are compared without regard to case.
 */
#include "platform/PathShape.h"

#include <cstring>

#include "platform/FilePath.h"

namespace
{
    bool IsLetter (char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    // Only ASCII letters are folded: bytes of multibyte characters stay as they are.
    char FoldCase (char c)
    {
        return c >= 'a' && c <= 'z' ? static_cast<char> (c - 'a' + 'A') : c;
    }

    std::size_t TrimmedLength (char const * path, std::size_t len)
    {
        while (len != 0 && FilePath::IsSeparator (path [len - 1]))
            --len;
        return len;
    }
}

PathShape ClassifyPath (char const * path) noexcept
{
    // Each later index is read only after the one before it proved not to be the terminator, so no
    // test reads past the end of a short text.
    if (path [0] == '\0')
        return PathShape::Empty;
    if (FilePath::IsSeparator (path [0]))
    {
        if (!FilePath::IsSeparator (path [1]))
            return PathShape::Rooted;
        // "\\?\x" and "\\.\x" are device paths, while "\\?" without the fourth separator counts as
        // UNC.
        if ((path [2] == '?' || path [2] == '.') && FilePath::IsSeparator (path [3]))
            return PathShape::Device;
        return PathShape::Unc;
    }
    if (IsLetter (path [0]) && path [1] == ':')
        return FilePath::IsSeparator (path [2]) ? PathShape::DriveAbsolute : PathShape::DriveRelative;
    return PathShape::Relative;
}

bool IsAbsolutePath (char const * path) noexcept
{
    PathShape shape = ClassifyPath (path);
    return shape == PathShape::DriveAbsolute || shape == PathShape::Unc;
}

bool IsBareRoot (char const * path) noexcept
{
    std::size_t len = TrimmedLength (path, std::strlen (path));
    if (len == 0)
        return true;                                    // "", "\", "/"
    // The trimmed length makes "C:\" and "C:\\" look like "C:".
    if (len == 2 && path [1] == ':')
        return true;                                    // "C:", "C:\"
    if (len > 2 && FilePath::IsSeparator (path [0]) && FilePath::IsSeparator (path [1]))
    {
        // "\\server" or "\\server\share": the root of a network share.
        unsigned separators = 0;
        // Separators are counted after the leading two: "\\server\share" has one and is a root,
        // and "\\server\share\x" has two and is not.
        for (std::size_t i = 2; i < len; ++i)
        {
            if (FilePath::IsSeparator (path [i]))
                ++separators;
        }
        return separators <= 1;
    }
    return false;
}

bool HasWildcard (char const * path) noexcept
{
    return std::strpbrk (path, "*?") != nullptr;
}

bool IsSameOrAbove (std::string const & path, std::string const & folder) noexcept
{
    std::size_t pathLen = TrimmedLength (path.c_str (), path.size ());
    std::size_t folderLen = TrimmedLength (folder.c_str (), folder.size ());
    if (pathLen == 0 || folderLen == 0 || pathLen > folderLen)
        return false;
    // Characters must match position by position, except that any two separators match each other.
    for (std::size_t i = 0; i < pathLen; ++i)
    {
        char a = path [i];
        char b = folder [i];
        if (FilePath::IsSeparator (a) && FilePath::IsSeparator (b))
            continue;
        if (FoldCase (a) != FoldCase (b))
            return false;
    }
    // The folder's next character must end a name. So "C:\ab" is not above "C:\abc", while "C:\",
    // trimmed to "C:", is above "C:\x".
    return pathLen == folderLen || FilePath::IsSeparator (folder [pathLen]);
}

std::size_t PathDepth (std::string const & path) noexcept
{
    std::size_t const len = TrimmedLength (path.c_str (), path.size ());
    std::size_t depth = 0;
    for (std::size_t i = 0; i < len; ++i)
    {
        if (FilePath::IsSeparator (path [i]))
            ++depth;
    }
    // "C:\a\b\" is trimmed to "C:\a\b" and gives 2.
    return depth;
}
