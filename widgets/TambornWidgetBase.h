#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <PictureLoader.h>

#include <optional>
#include <utility>

class EditorServices;

/** The common part of every widget and of the main panel: a cache of the node's common
    properties, their application to the widget's component, and the widget's channels and
    text items in order, each list followed by its first item once more so that entry 1
    always exists.

    A widget derives from its framework component, from juce::ValueTree::Listener and from
    this class, and passes itself to these operations. Message thread only. */
class TambornWidgetBase
{
public:
    explicit TambornWidgetBase (EditorServices* ownerEditor);

    /** Reads the node's common properties and applies bounds, name, rotation, alpha and
        `active` to the component. Visibility is the editor's business when it places the widget. */
    void applyCommonProperties (juce::Component& component, const juce::ValueTree& node);

    /** For the properties a widget does not handle itself: bounds first, then the common
        identifiers, then the channel and text lists. */
    void onCommonPropertyChanged (juce::Component& component, const juce::ValueTree& node, const juce::Identifier& property);

    void rebuildChannelAndTextLists (const juce::ValueTree& node);

    /** The value popup of sliders and encoders: the popup text when there is one, else
        prefix + value + postfix, else "name: value". */
    juce::String buildPopupText (double value, int decimalPlaces, const juce::String& name,
                                 const juce::String& prefix, const juce::String& postfix);

    /** Most characters of one line, and of the whole text, that a text widget lays out: a
        line of some megabytes takes the paint down. */
    static constexpr int mostCharactersPerLine = 4096;
    static constexpr int mostLaidOutCharacters = 1 << 20;

    /** The text as a text widget shows it: each line cut after mostCharactersPerLine
        characters, and the text after mostLaidOutCharacters. */
    static juce::String laidOutText (const juce::String& text);

    /** The node's popupText, kept in the cache. */
    juce::String popupTextForValue (const juce::ValueTree& node);
    /** The node's text, kept in the cache. */
    juce::String currentDisplayText (const juce::ValueTree& node);

    /** Stores on the component, under the image identifier that kind selects, the full path
        of the image file the node names relative to the document's folder, when that file
        exists. A PNG or SVG file (by its extension) that does not decode counts as missing;
        the widget that the component is or sits in reports a missing picture (reportPicture).
        Kinds: "groupbox", "buttonon", "buttonoff", "buttonover", "sliderbg", "slider". */
    static void resolveImageFiles (juce::Component& component, const juce::ValueTree& node,
                                   const juce::String& csdFilePath, const juce::String& kind);
    /** The same for the image identifier itself, sparing the kind's text. Returns whether
        the node names an image there at all, found or not. */
    static bool resolveImageFile (juce::Component& component, const juce::ValueTree& node,
                                  const juce::String& csdFilePath, const juce::Identifier& image);

    /** One console line (the engine's, else the log) saying that the widget's picture is not
        there, does not decode or does not fit, and that the widget is drawn without it; the
        same picture is reported once in the widget's life. picture names the file, or says
        where the bytes came from. */
    void reportPicture (const juce::ValueTree& node, const juce::String& picture, PictureLoader::Outcome outcome);

    int pivotX = 0;
    int pivotY = 0;
    int visible = 0;
    int active = 0;
    /** The node's value at construction, truncated; widgets with discrete states keep their state here. */
    int intValue = 0;
    int valueX = 0;
    int valueY = 0;
    int lineNumber = 0;
    /** The last toFront value received; -99 after construction. (toFront itself is a
        method of every component.) */
    int toFrontValue = 0;
    float rotate = 0.0f;
    float alpha = 0.0f;
    float value = 0.0f;
    juce::String popupText;
    /** The node's text, its first item when it is an array. (Buttons and group
        components have a private member named text.) */
    juce::String textValue;
    /** The first channel, as it was at construction. */
    juce::String channel;
    juce::String csdFile;
    juce::String file;
    juce::String moveBehind;
    juce::StringArray channelArray;
    juce::StringArray textArray;
    /** The editor that made the widget; null for widgets made without one. */
    EditorServices* owner = nullptr;

private:
    juce::StringArray reportedPictures;
    /** The component's own click settings while `active` keeps its clicks from it. */
    std::optional<std::pair<bool, bool>> clicksWhileActive;

    /** `active` 1 lets the component take input; anything else disables it and passes its
        clicks, and its children's, to what lies beneath. An event sequencer's cells stay
        editable, and a table's `active` only chooses whether its handles are edited. */
    void applyActive (juce::Component& component, const juce::ValueTree& node);

    void fillLists (const juce::var& channels, const juce::var& texts);
    void applyBoundsChange (juce::Component& component, const juce::ValueTree& node, const juce::Identifier& property);
    static void applyRotation (juce::Component& component, float angle, float pivotXValue, float pivotYValue);
};
