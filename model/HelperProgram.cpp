/*
 * Starts a child process with posix_spawn after preparing its descriptors, signals and argument
 * list; the prepared objects are destroyed whether or not the start succeeds.
 */
#include "HelperProgram.h"

#include <csignal>
#include <spawn.h>

extern char** environ;

pid_t startHelperProgram (const std::string& program, const std::vector<std::string>& arguments, int descriptor, int& errorNumber)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The child performs these actions in the order they are added: descriptor must be copied to 0
    // and 1 before everything from 3 up is closed.
    posix_spawn_file_actions_adddup2 (&actions, descriptor, 0);
    posix_spawn_file_actions_adddup2 (&actions, descriptor, 1);
    posix_spawn_file_actions_addclosefrom_np (&actions, 3);

    // The host's blocked and ignored signals are not the helper's business.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t signals;
    sigemptyset (&signals);
    posix_spawnattr_setsigmask (&attributes, &signals);

    for (auto signal : { SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU })
        sigaddset (&signals, signal);

    posix_spawnattr_setsigdefault (&attributes, &signals);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words { program };
    words.insert (words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must stay unchanged until the spawn.
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    pid_t child = -1;
    // The error comes back as the return value, not through errno.
    errorNumber = posix_spawn (&child, program.c_str(), &actions, &attributes, argv.data(), environ);

    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);
    return errorNumber == 0 ? child : -1;
}
