#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Writes text to the logger as "Tamborn Message: text" and shows it to the user in an alert
    titled "Tamborn Message" with one "Ok" button, where there is a display. The box is
    asynchronous: it returns at once and the box closes itself when the user dismisses it. Call
    it on the message thread. */
void showMessageBox (juce::String text, juce::LookAndFeel* lookAndFeel);

/** How showMessageBox shows its text: tests install one to see messages without a display. */
using MessageBoxHandler = std::function<void (const juce::String& text, juce::LookAndFeel* lookAndFeel)>;

/** Installs a handler for showMessageBox and returns the previous one; an empty handler restores
    the alert window. */
MessageBoxHandler setMessageBoxHandler (MessageBoxHandler handler);

/** Appends the files of a folder that match a wildcard: full paths, sorted ignoring case (the
    whole array), and the base names of all of them in that order. A relative folder is taken
    from the working directory; the empty text is the working directory itself. count becomes
    the number of entries of fullPaths. */
void listFilesInFolder (juce::String folder, juce::String wildcard,
                        juce::StringArray& fullPaths, juce::StringArray& baseNames, int& count);

/** A typeface made from a font file, or null when the path is empty, names no regular file,
    the file is larger than 64 MB, cannot be read or is no font (whyNotAFont). When the file
    holds something that is no font and whyNot is given, it receives the reason. */
juce::Typeface::Ptr loadTypefaceFromFile (juce::File fontFile, juce::String* whyNot = nullptr);

/** The text, or as many of its first characters as fit a width at the mean character width,
    followed by "..". */
juce::String shortenTextToFit (juce::String text, juce::Font font, float width);

/** The text read as juce::String::getDoubleValue reads it, except that an exponent too long
    for an int reads as the infinity or zero it stands for (JUCE's reader overflows on it). */
double readDouble (const juce::String& text);

/** Whether text holds needle, compared byte by byte on its UTF-8 form: exact for a needle of
    plain ASCII, and much faster than juce::String::contains on the lines of a document. */
bool containsAscii (const juce::String& text, const char* needle);

/** A var as a double: text through readDouble, void, lists and objects 0, any other kind as
    JUCE converts it. */
double toDouble (const juce::var& value);

/** prefix, the value with that many decimal places (0 gives the general format), postfix. */
juce::String formatValueText (double value, int decimalPlaces, const juce::String& prefix, const juce::String& postfix);

/** Replaces the first of the folder macros (#USER_HOME_DIRECTORY, #USER_DESKTOP_DIRECTORY, ...)
    that the path contains, at every place, by its folder; the others stay as they are. */
juce::String expandDirectoryMacros (juce::String path);
