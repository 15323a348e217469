#include "HostOptions.h"

bool HostOptions::parse (const juce::StringArray& arguments, juce::String& error)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& option = arguments[i];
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
        auto fileFrom = [] (const juce::String& path)
        {
            return juce::File::getCurrentWorkingDirectory().getChildFile (path);
        };

        juce::String value;

        if (option == "--list")
        {
            listOnly = true;
            continue;
        }

        if (! next (value))
            return false;

        if (option == "--plugin")            pluginPaths.add (fileFrom (value).getFullPathName());
        else if (option == "--rate")         sampleRate = value.getDoubleValue();
        else if (option == "--block")        blockSize = value.getIntValue();
        else if (option == "--seconds")      seconds = value.getDoubleValue();
        else if (option == "--midi")         midi = value;
        else if (option == "--out")          outputFile = fileFrom (value);
        else if (option == "--save-state")   saveStateFile = fileFrom (value);
        else if (option == "--load-state")   loadStateFile = fileFrom (value);
        else if (option == "--wait")         waitSeconds = value.getDoubleValue();
        else if (option == "--set-param" || option == "--set-param-after")
        {
            if (! value.containsChar ('='))
            {
                error = option + " wants name=value";
                return false;
            }
            auto& values = option == "--set-param" ? parameterValues : parameterValuesAfter;
            values.set (value.upToFirstOccurrenceOf ("=", false, false), value.fromFirstOccurrenceOf ("=", false, false));
        }
        else if (option == "--copy-after")
        {
            copySource = fileFrom (value);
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

    if (pluginPaths.isEmpty())
        error = "no --plugin given";
    else if (sampleRate < 1000.0 || blockSize < 1 || seconds < 0.0)
        error = "rate, block or seconds out of range";
    else if (! (midi == "none" || midi == "phrase" || (midi.startsWith ("note:") && midi.fromFirstOccurrenceOf (":", false, false).containsOnly ("0123456789"))))
        error = "--midi wants none, phrase or note:N";

    return error.isEmpty();
}

juce::String HostOptions::usage()
{
    return "usage: tamborn-host --plugin Name.vst3 [--plugin Other.vst3] [--list]\n"
           "         [--rate 48000] [--block 256] [--seconds 2] [--midi none|phrase|note:N]\n"
           "         [--out render.wav] [--save-state file] [--load-state file]\n"
           "         [--set-param name=value] [--set-param-after name=value]\n"
           "         [--copy-after source target --wait seconds]\n";
}
