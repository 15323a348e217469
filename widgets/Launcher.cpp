#include "Launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <thread>

#include <vector>

extern char** environ;

namespace
{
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
    if (arguments.isEmpty())
        return false;

    std::vector<std::string> texts;
    for (const auto& argument : arguments)
        texts.push_back (argument.toStdString());

    std::vector<char*> argv;
    for (auto& argumentText : texts)
        argv.push_back (argumentText.data());
    argv.push_back (nullptr);

    pid_t child = 0;
    if (posix_spawnp (&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;

    // The opener hands over to the registered program and exits soon; reap it off the
    // message thread so that no zombie stays behind.
    std::thread ([child] { int status = 0; waitpid (child, &status, 0); }).detach();
    return true;
}
