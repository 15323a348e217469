#include "Launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace
{
    /** True when name is an executable program in one of the PATH folders. */
    bool isOnPath (const juce::String& name)
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
        {
            const auto candidate = juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (name) : juce::File();
            if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
                return true;
        }
        return false;
    }

    Launcher::Handler& installedHandler()
    {
        static Launcher::Handler handler;
        return handler;
    }
}

bool Launcher::isWebAddress (const juce::String& text)
{
    if (! (text.startsWith ("http://") || text.startsWith ("https://")))
        return false;

    if (text.containsAnyOf (" \t\r\n\"'`$\\<>"))
        return false;

    const juce::URL url (text);
    return url.isWellFormed() && url.getDomain().isNotEmpty();
}

bool Launcher::openFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.hasFileExtension ("desktop"))
        return false;

    // The opener would run an executable rather than show it.
    struct stat status {};
    if (::stat (file.getFullPathName().toRawUTF8(), &status) != 0
        || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0)
        return false;

    return run ({ "xdg-open", file.getFullPathName() });
}

bool Launcher::openFolder (const juce::File& folder)
{
    return folder.isDirectory() && run ({ "xdg-open", folder.getFullPathName() });
}

bool Launcher::openWebAddress (const juce::String& address)
{
    if (! isWebAddress (address))
        return false;

    return run ({ "xdg-open", address });
}

void Launcher::setHandler (Handler replacement)
{
    installedHandler() = std::move (replacement);
}

bool Launcher::run (const juce::StringArray& arguments)
{
    if (auto& handler = installedHandler())
        return handler (arguments);

    return spawnDetached (arguments);
}

bool Launcher::spawnDetached (const juce::StringArray& arguments)
{
    // The forked program's own start is not reported back, so look for it first.
    if (arguments.isEmpty() || arguments[0].containsChar ('/') || ! isOnPath (arguments[0]))
        return false;

    // setsid forks the program into a session of its own and exits at once, so the child
    // is reaped here without waiting for the program, and no thread outlives the plug-in.
    std::vector<std::string> texts { "setsid", "--fork" };
    for (const auto& argument : arguments)
        texts.push_back (argument.toStdString());

    std::vector<char*> argv;
    for (auto& argumentText : texts)
        argv.push_back (argumentText.data());
    argv.push_back (nullptr);

    pid_t child = 0;
    if (posix_spawnp (&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;

    int status = 0;
    if (waitpid (child, &status, 0) != child)
        return false;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
