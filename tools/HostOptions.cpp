/*
 * Turns the host's command line into the fields of HostOptions and refuses values out of range
 * before a plug-in is loaded. parse walks the arguments once and stores each value as it comes;
 * syntax errors stop it on the spot, while ranges are checked after the loop, on the final values.
 * The text of --steps goes to HostScript for checking. Parameter names are stored unchecked, since
 * only a loaded plug-in can tell which ones exist.
 */
#include "HostOptions.h"

#include "HostScript.h"

#include <algorithm>

namespace
{
    bool isValidMidiMode (const juce::String& mode)
    {
        const auto number = mode.fromFirstOccurrenceOf (":", false, false);
        // containsOnly is true for an empty string, so "note:" needs the test for emptiness to be
        // refused. A sign is no digit either: "note:-1" fails.
        const auto hasNumber = number.isNotEmpty() && number.containsOnly ("0123456789");

        // The mode must match exactly, in lower case. "dense:64" passes; "dense:0" does not,
        // because the number is a distance in samples between events.
        return mode == "none" || mode == "phrase"
               || (mode.startsWith ("note:") && hasNumber)
               || (mode.startsWith ("dense:") && hasNumber && number.getIntValue() > 0);
    }
}

bool HostOptions::parse (const juce::StringArray& arguments, juce::String& error)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& option = arguments[i];
        // Takes the argument after the current one and moves the loop's own index, which it
        // captures by reference. With "--rate 48000 --list", i goes from 0 to 1 here and the loop
        // goes on at 2. The option reference stays bound to "--rate" meanwhile, so the comparisons
        // below still work.
        auto next = [&] (juce::String& value)
        {
            if (i + 1 >= arguments.size())
            {
                error = "missing value after " + option;
                return false;
            }
            value = arguments[++i];
            return true;
        };
        // Relative paths count from the directory the host was started in; an absolute path is
        // kept as it is.
        auto fileFrom = [] (const juce::String& path)
        {
            return juce::File::getCurrentWorkingDirectory().getChildFile (path);
        };

        juce::String value;

        if (option == "--list")
        {
            listOnly = true;
            // Has to skip the call of next below: "--list --plugin A.vst3" would otherwise lose
            // "--plugin" as the value of --list.
            continue;
        }

        if (option == "--check-state")
        {
            checkState = true;
            continue;
        }

        // From here on an option needs a value, so an unknown one in last place is reported as
        // lacking its value.
        if (! next (value))
            return false;

        // Repeating --plugin adds an instance, while for the single-value options the last one
        // given counts. Text that is no number reads as 0, which the checks after the loop refuse
        // for --rate and --block.
        if (option == "--plugin")            pluginPaths.add (fileFrom (value).getFullPathName());
        else if (option == "--rate")         sampleRate = value.getDoubleValue();
        else if (option == "--block")        blockSize = value.getIntValue();
        else if (option == "--seconds")      seconds = value.getDoubleValue();
        else if (option == "--midi")         midi = value;
        else if (option == "--out")          outputFile = fileFrom (value);
        else if (option == "--editor-snapshot") editorSnapshotFile = fileFrom (value);
        else if (option == "--save-state")   saveStateFile = fileFrom (value);
        else if (option == "--load-state")   loadStateFile = fileFrom (value);
        else if (option == "--wait")         waitSeconds = value.getDoubleValue();
        else if (option == "--hammer")       hammerSeconds = value.getDoubleValue();
        else if (option == "--idle-editor")  idleEditorSeconds = value.getDoubleValue();
        else if (option == "--blocks" && value.startsWith ("random:"))
            blockSeed = value.fromFirstOccurrenceOf (":", false, false).getLargeIntValue();
        else if (option == "--blocks" || option == "--cycles")
        {
            // Items are appended, so "--blocks 1,7 --blocks 512" gives 1, 7, 512. An empty item,
            // as in "1,,7", reads as 0 and is refused after the loop. The form "random:7" never
            // gets here: the branch above stores 7 as the seed.
            for (const auto& item : juce::StringArray::fromTokens (value, ",", {}))
            {
                if (option == "--blocks")
                    blockSizes.add (item.getIntValue());
                else
                    cycleRates.add (item.getDoubleValue());
            }
        }
        else if (option == "--steps")
        {
            // A second --steps replaces the first list, unlike --blocks and --cycles, which add to
            // theirs.
            steps = juce::StringArray::fromTokens (value, ",", {});
            if (! HostScript::check (steps, error))
                return false;
        }
        else if (option == "--set-param" || option == "--set-param-after")
        {
            if (! value.containsChar ('='))
            {
                error = option + " wants name=value";
                return false;
            }
            auto& values = option == "--set-param" ? parameterValues : parameterValuesAfter;
            // Splits at the first equals sign: "gain=0.5" stores "0.5" under "gain", and "a=b=1"
            // stores "b=1" under "a". A name given twice keeps its last value. The value stays
            // text here and becomes a float when the host sets the parameter.
            values.set (value.upToFirstOccurrenceOf ("=", false, false), value.fromFirstOccurrenceOf ("=", false, false));
        }
        else if (option == "--copy-after")
        {
            copySource = fileFrom (value);
            // The option takes two arguments. The source must be stored before this call, which
            // overwrites value with the target.
            if (! next (value))
                return false;
            copyTarget = fileFrom (value);
        }
        else
        {
            error = "unknown option " + option;
            return false;
        }
    }

    // The first failing check gives the message. Zero seconds pass, and so does a seed of -1,
    // while -2 is refused. A negative --wait is not an error: the host waits only for values above
    // 0.
    if (pluginPaths.isEmpty())
        error = "no --plugin given";
    else if (sampleRate < 1000.0 || blockSize < 1 || seconds < 0.0 || hammerSeconds < 0.0 || idleEditorSeconds < 0.0)
        error = "rate, block or seconds out of range";
    else if (std::any_of (blockSizes.begin(), blockSizes.end(), [] (int size) { return size < 1; }) || blockSeed < -1)
        error = "--blocks wants sizes of 1 or more, or random:SEED";
    else if (std::any_of (cycleRates.begin(), cycleRates.end(), [] (double rate) { return rate < 1000.0; }))
        error = "--cycles wants sample rates";
    else if (! isValidMidiMode (midi))
        error = "--midi wants none, phrase, note:N or dense:N";

    // The text doubles as the result, so the caller must pass error in empty; a leftover message
    // would make a valid command line fail.
    return error.isEmpty();
}

// Printed on standard output for --help, which the caller handles before parse, and on standard
// error after a failed parse.
juce::String HostOptions::usage()
{
    // One literal joined from adjacent pieces, so each line carries its own line break. The
    // numbers in it are plain text, not read from the fields: a changed default or option has to
    // be changed here as well.
    return "usage: tamborn-host --plugin Name.vst3 [--plugin Other.vst3] [--list]\n"
           "         [--rate 48000] [--block 256] [--blocks 1,7,512|random:SEED] [--seconds 2]\n"
           "         [--midi none|phrase|note:N|dense:N] [--out render.wav]\n"
           "         [--editor-snapshot editor.png]\n"
           "         [--save-state file] [--load-state file] [--check-state]\n"
           "         [--set-param name=value] [--set-param-after name=value] [--hammer seconds]\n"
           "         [--copy-after source target --wait seconds] [--cycles 48000,96000]\n"
           "         [--idle-editor seconds] [--steps get-state,prepare:48000,load,render,...]\n"
           "  --block    the size the plug-in is prepared with; --blocks: the sizes rendered, in turn\n"
           "             (random: pseudo-random in 1..block); a longer one is prepared for first\n"
           "  --midi     dense:N: notes, controllers and pitch bend on all channels every N samples,\n"
           "             for two thirds of the time\n"
           "  --check-state  state restored into a fresh instance must save the same bytes\n"
           "  --editor-snapshot  after the first render, opens the editor in a window on the display\n"
           "             and saves what it shows (more instances: editor-1.png, ...)\n"
           "  --idle-editor  after the first render, plays in real time on a thread of its own with the\n"
           "             editor open in a window; after 2 s, measures for this long and prints the CPU\n"
           "             time of all threads but the audio thread, the main thread's context switches\n"
           "             and the time from asking for the editor to its first pixels on the display\n"
           "  --hammer   two threads set the --set-param-after parameters while a third renders\n"
           "  --cycles   release, prepare at each rate and render again, in one instance\n"
           "  --set-param  sets a parameter, found by the name --list shows, to a normalised value\n"
           "             before the first render (--set-param-after: between the two renders); an\n"
           "             unknown name stops the run and lists the plug-in's parameters\n"
           "  --copy-after  tries live reload: after the first render, copies source over target\n"
           "             (the plug-in's document) with a time stamp 2 s ahead, as an edit would\n"
           "  --wait     after the first render (and the copy), runs the message loop this long so\n"
           "             that the plug-in's timers run (live reload looks about every 10 s)\n"
           "  --steps    in place of the passes: get-state, prepare:RATE (on a host thread), load,\n"
           "             save, render (pass sN), loop:SECONDS, set:NAME=VALUE, open-editor,\n"
           "             close-editor; in that order, for the first plug-in\n"
           "  With --copy-after, --wait, --set-param-after or --hammer, a second pass \"after\" is rendered.\n"
           "  After each render the host stops and restarts processing, so that what the document\n"
           "  printed while it played (prints, INIT ERROR, PERF ERROR) is logged at once.\n"
           "exit status: 0 when everything asked for was done; 1 when the host could not do it (a bundle\n"
           "  that does not load, a file it cannot write); 2 for a wrong command line or parameter name;\n"
           "  3 when a plug-in's document was not found or did not compile: the run goes on and writes\n"
           "  what was asked, then prints the plug-in's reason on standard error after \"error: \"\n"
           "  (not seen when the document's form line sends the log to a file with logger(1)).\n";
}
