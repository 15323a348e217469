// JUCE and <filesystem> before the engine headers, whose macros clash with names inside <chrono>.
#include <juce_core/juce_core.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "FileSystemOpcodes.h"
#include "StringOpcodes.h"

namespace
{
    namespace fs = std::filesystem;

    /** Engine texts are UTF-8. */
    juce::String textOf (const char* text)
    {
        // A juce::String built from a plain char pointer expects ASCII, so the encoding has to be
        // named for accented letters to survive.
        return juce::String (juce::CharPointer_UTF8 (text));
    }

    // Only a leading slash counts: "/a/b" is absolute, while "a/b" and "~/a" are taken as
    // relative.
    bool isAbsolutePath (const juce::String& path)
    {
        return path.startsWithChar ('/');
    }

    fs::path nativePath (const juce::File& file)
    {
        return fs::path (file.getFullPathName().toStdString());
    }

    /** True when target lies strictly below folder once links and dot steps are resolved. */
    bool liesInside (const juce::File& target, const juce::File& folder)
    {
        // weakly_canonical resolves the part of a path that exists and tidies the rest, so the
        // target need not exist yet. A failure counts as "not inside", which sends copyTarget to
        // its plain file name.
        std::error_code error;
        const auto canonicalFolder = fs::weakly_canonical (nativePath (folder), error);

        if (error)
            return false;

        const auto canonicalTarget = fs::weakly_canonical (nativePath (target), error);

        if (error)
            return false;

        // Seen from "/w", the target "/w/a/b" gives "a/b" and passes. "/x" gives "../x", the
        // folder itself gives ".", and paths without a common root give an empty result; these are
        // refused.
        const auto relative = canonicalTarget.lexically_relative (canonicalFolder);
        return ! relative.empty() && *relative.begin() != ".." && relative != ".";
    }

    /** An absolute path as it stands; a relative one taken from the process's working folder. */
    juce::File resolve (const juce::String& path)
    {
        if (isAbsolutePath (path))
            return juce::File (path);

        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    /** Where a copy of source goes inside workFolder: the path as written when it is relative
        and stays below the folder, otherwise only the file name. */
    juce::File copyTarget (const juce::File& workFolder, const juce::String& source)
    {
        const auto steps = juce::StringArray::fromTokens (source, "/", {});
        // "sub/a.wav" keeps its folder, while "../a.wav", "./a.wav" and "/x/a.wav" are reduced to
        // "a.wav". The text test catches dot steps before the path is resolved; liesInside then
        // catches a link below the folder that leads out of it.
        const auto keepsFolders = ! isAbsolutePath (source) && ! steps.contains ("..") && ! steps.contains (".");

        if (keepsFolders)
        {
            const auto target = workFolder.getChildFile (source);

            if (liesInside (target, workFolder))
                return target;
        }

        return workFolder.getChildFile (resolve (source).getFileName());
    }

    int listingKind (const juce::String& kind)
    {
        if (kind == "filesAndDirectories" || kind == "directoriesAndFiles")
            return juce::File::findFilesAndDirectories;

        if (kind == "directories")
            return juce::File::findDirectories;

        // An empty or unknown kind also lists files only.
        return juce::File::findFiles;
    }

    // Shared by both listing opcodes; firstText is the slot of the folder, 0 without a trigger and
    // 1 behind one. Optional texts are read only when the count shows they were passed: with a
    // trigger, a folder and a kind, count is 3, so 3 > 2 reads the kind and 3 > 3 leaves the
    // wildcard at "*".
    template <typename Opcode>
    void findFiles (Opcode& opcode, std::size_t firstText)
    {
        const auto count = static_cast<std::size_t> (opcode.inputArgumentCount());
        const auto folder = resolve (textOf (opcode.inputText (firstText)));
        const auto kind = count > firstText + 1 ? textOf (opcode.inputText (firstText + 1)) : juce::String();
        const auto wildcard = count > firstText + 2 ? textOf (opcode.inputText (firstText + 2)) : juce::String ("*");

        std::vector<std::string> paths;

        // The search does not enter subfolders. A path that is no folder yields an empty array,
        // not an error.
        if (folder.isDirectory())
            for (const auto& child : folder.findChildFiles (listingKind (kind), false, wildcard))
                paths.push_back (child.getFullPathName().toStdString());

        OpcodeText::setStringArray (opcode.csound, opcode.outputArray (0), paths);
    }
}

// Works in three steps: create a folder, fill it, then give it its final name. A new
// "/p/kit.bundle" is built as "/p/kit" and renamed once the copies are done, so a failed copy
// leaves the folder under its working name.
int CopyFileOpcode::init()
{
    const auto count = inputArgumentCount();

    if (count < 2)
    {
        message ("Not enough parameters passed to tambornCopyFile.\n");
        return NOTOK;
    }

    const auto destination = resolve (textOf (inputText (0)));
    const auto destinationExisted = destination.exists();
    // An existing destination folder takes the copies itself, where an earlier copy put them.
    const auto workFolder = destination.isDirectory() ? destination
                                                      : destination.getParentDirectory().getChildFile (destination.getFileNameWithoutExtension());
    // The overloads that take an error_code report failures here instead of throwing, and reset it
    // on success, so one variable serves all the calls.
    std::error_code error;

    if (! destinationExisted)
    {
        // Creates a single level: a missing parent folder is an error. A folder that is already
        // there is not.
        fs::create_directory (nativePath (workFolder), error);

        if (error)
        {
            message (("tambornCopyFile - Error: Could not create the folder '" + workFolder.getFullPathName()
                      + "': " + juce::String (error.message())).toRawUTF8());
            return NOTOK;
        }
    }

    for (int i = 1; i < count; ++i)
    {
        const auto text = textOf (inputText (static_cast<std::size_t> (i)));
        const auto source = resolve (text);

        // A missing source, or one that is a folder, costs only a warning and the loop goes on; a
        // failed copy further down ends the opcode.
        if (text.isEmpty() || ! source.existsAsFile())
        {
            message (("tambornCopyFile - Warning: The file '" + source.getFullPathName() + "' does not exist.").toRawUTF8());
            continue;
        }

        const auto target = copyTarget (workFolder, text);
        // Makes the subfolders that a kept relative path needs. If that fails, the copy is skipped
        // and the same error reaches the report below.
        fs::create_directories (nativePath (target.getParentDirectory()), error);

        if (! error)
            fs::copy_file (nativePath (source), nativePath (target), fs::copy_options::overwrite_existing, error);

        if (error)
        {
            message (("tambornCopyFile - Error: Could not copy '" + source.getFullPathName() + "' to '"
                      + target.getFullPathName() + "': " + juce::String (error.message())).toRawUTF8());
            return NOTOK;
        }
    }

    // A name without an extension, such as "/p/kit", was its own work folder and needs no rename.
    if (! destinationExisted && workFolder != destination)
    {
        fs::rename (nativePath (workFolder), nativePath (destination), error);

        if (error)
        {
            message (("tambornCopyFile - Error: Could not rename '" + workFolder.getFullPathName() + "' to '"
                      + destination.getFullPathName() + "': " + juce::String (error.message())).toRawUTF8());
            return NOTOK;
        }
    }

    return OK;
}

int FindFilesOpcode::init()
{
    findFiles (*this, 0);
    return OK;
}

int TriggeredFindFilesOpcode::perform()
{
    // With another trigger value the output array stays as it is.
    if (*inputNumber (0) == 1.0)
        findFiles (*this, 1);

    return OK;
}

template <PathPart part>
int PathPartOpcode<part>::init()
{
    // Engine memory tied to the instance: allocated here, where the engine knows the instance,
    // and only resized later. A reused instance starts again from an empty kept text.
    if (lastInput.auxp == nullptr)
        csound->AuxAlloc (csound, 256, &lastInput);

    static_cast<char*> (lastInput.auxp)[0] = '\0';

    // Runs the first computation at the init pass, so the output is ready before performance.
    return perform();
}

template <PathPart part>
int PathPartOpcode<part>::perform()
{
    const char* text = inputText (0);
    const auto* kept = static_cast<const char*> (lastInput.auxp);

    // The output still holds the result for this text, so the string work is skipped.
    if (std::strcmp (text, kept) == 0)
        return OK;

    const auto length = std::strlen (text) + 1;

    // The buffer only grows: a text of 300 bytes needs 301 with its terminator, more than the
    // first 256. The kept pointer may be stale after this and is not used again.
    if (lastInput.size < length)
        csound->AuxAlloc (csound, length, &lastInput);

    // Stored before the path is examined, so a relative path is also remembered and not examined
    // again in each period.
    std::memcpy (lastInput.auxp, text, length);

    const auto path = textOf (text);

    if (! isAbsolutePath (path))
        return OK;

    const juce::File file (path);
    juce::String result;

    // For "/a/b/kick.wav" the parts are "kick.wav", "/a/b", ".wav" and "kick".
    if constexpr (part == PathPart::name)
        result = file.getFileName();
    else if constexpr (part == PathPart::path)
        result = file.getParentDirectory().getFullPathName();
    else if constexpr (part == PathPart::extension)
        result = file.getFileExtension();
    else
        result = file.getFileNameWithoutExtension();

    // Doubled backslashes let the text stand inside an orchestra string literal.
    OpcodeText::setString (csound, outputString (0), result.replace ("\\", "\\\\").toStdString());
    return OK;
}

// The member definitions live in this source, so a new PathPart needs its own line here or its
// users fail to link.
template struct PathPartOpcode<PathPart::name>;
template struct PathPartOpcode<PathPart::path>;
template struct PathPartOpcode<PathPart::extension>;
template struct PathPartOpcode<PathPart::noExtension>;
