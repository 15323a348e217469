/*
 * Turns preprocessed lines into text and stores it in a file that only the user can open. Each
 * write first deletes the previous file, then checks or creates the folder, then creates a file
 * under a random name. The path in current is the one record of what has to be deleted, so at most
 * one run file exists per object.
 */
#include "RunFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Makes path a folder of this user's with mode 0700; false when something else is there. */
    bool ensurePrivateFolder (const juce::File& folder)
    {
        const auto path = folder.getFullPathName();
        if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
            return false;

        struct stat info {};
        // lstat does not follow links, so a symbolic link at this path fails the folder test even
        // if it leads to a folder. This also covers the case where mkdir found something there
        // already.
        if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
            return false;

        // Any right for group or others is taken away: 0755 & 0077 leaves 0055, so the mode is set
        // to 0700.
        if ((info.st_mode & 0077) != 0 && ::chmod (path.toRawUTF8(), 0700) != 0)
            return false;

        return true;
    }

    juce::File userCacheFolder()
    {
        const auto* xdgCache = std::getenv ("XDG_CACHE_HOME");
        if (xdgCache != nullptr && juce::File::isAbsolutePath (xdgCache))
            return juce::File (xdgCache);

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    }
}

RunFile::~RunFile()
{
    deleteCurrent();
}

juce::File RunFile::privateFolder()
{
    const auto cache = userCacheFolder();
    if (! cache.isDirectory() && ! cache.createDirectory())
        return {};

    const auto folder = cache.getChildFile ("TambornAudio");
    return ensurePrivateFolder (folder) ? folder : juce::File();
}

juce::String RunFile::textFromLines (const juce::StringArray& lines)
{
    // CR is added last, so line ends inside a single entry get one as well as those from joining.
    return lines.joinIntoString ("\n")
        .replace ("$lt;", "<")
        .replace ("&amp;", "&")
        .replace ("$quote;", "\"")
        .replace ("$gt;", ">")
        .replace ("\n", "\r\n");
}

juce::File RunFile::write (const juce::String& documentStem, const juce::String& text)
{
    deleteCurrent();

    const auto folder = privateFolder();
    if (folder == juce::File())
        return {};

    juce::Random random;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto name = "temp_" + juce::String::toHexString (static_cast<juce::uint32> (random.nextInt()))
                          + "." + documentStem + "_temp.csd";
        const auto file = folder.getChildFile (name);

        const auto descriptor = ::open (file.getFullPathName().toRawUTF8(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // O_EXCL fails on a name already taken, which only calls for another name; other errors
        // would recur, so they end the search.
        if (descriptor < 0)
        {
            if (errno == EEXIST)
                continue;
            return {};
        }

        const auto* bytes = text.toRawUTF8();
        auto remaining = text.getNumBytesAsUTF8();
        bool written = true;
        while (remaining > 0)
        {
            // write may take only part: if 4096 of 10000 bytes go out, the loop continues with the
            // other 5904.
            const auto count = ::write (descriptor, bytes, remaining);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
            {
                written = false;
                break;
            }
            bytes += count;
            remaining -= static_cast<size_t> (count);
        }

        ::close (descriptor);
        // Set before the result is checked, so that deleteCurrent also removes a partly written
        // file.
        current = file;

        if (! written)
        {
            deleteCurrent();
            return {};
        }
        return file;
    }

    return {};
}

void RunFile::deleteCurrent()
{
    if (current != juce::File())
        current.deleteFile();
    current = juce::File();
}
