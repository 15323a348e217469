#pragma once

#include <juce_core/juce_core.h>

/** The temporary copy of a preprocessed document that the engine compiles.

    Run files live in a folder only the user can enter (mode 0700, under the user's cache
    folder) and are created exclusively with mode 0600, so no other user can plant or swap
    the code that gets compiled. Each write deletes the previous file; the last one goes
    with this object. */
class RunFile
{
public:
    RunFile() = default;
    ~RunFile();

    /** Writes text to a new run file named "temp_<hex>.<documentStem>_temp.csd" and deletes
        the previous one. Returns the new file, or an empty File when it cannot be written. */
    juce::File write (const juce::String& documentStem, const juce::String& text);

    juce::File getFile() const    { return current; }

    /** The private folder, created when missing; an empty File when it is not a folder that
        belongs to the user alone and cannot be made one. */
    static juce::File privateFolder();

    /** The run file's text: the lines joined by CR LF, with the escaped characters of
        imported code ("$lt;", "&amp;", "$quote;", "$gt;") turned back. */
    static juce::String textFromLines (const juce::StringArray& lines);

private:
    void deleteCurrent();

    juce::File current;

    JUCE_DECLARE_NON_COPYABLE (RunFile)
};
