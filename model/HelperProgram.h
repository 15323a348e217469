#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

/** Starts one of the plug-in's helper programs, without a shell: program with arguments (argv
    from 1 on), its standard input and output on descriptor, standard error the host's, no other
    descriptor open, no signal blocked and the usual signals at their default actions, whatever
    the host set. The process id, or -1 with errorNumber set (ENOENT for a missing program). */
pid_t startHelperProgram (const std::string& program, const std::vector<std::string>& arguments, int descriptor, int& errorNumber);
