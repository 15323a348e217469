#pragma once

#include "PictureLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

/** SVG pictures parsed once per text and shared. A file is read at every call, so that a
    changed file is drawn anew, and parsed only when its text is new. Text that is not SVG,
    or nests too deep for the parser (BoundedMarkup), gives no picture, remembered like a
    picture. Message thread only: drawables are components. */
class SvgPictures : private juce::DeletedAtShutdown
{
public:
    ~SvgPictures() override;

    /** The picture in the file, or nullptr when it is missing, empty, larger than a picture
        file may be (PictureLoader::maximumFileBytes) or holds no SVG; outcome, when given,
        says which. */
    static std::shared_ptr<const juce::Drawable> fromFile (const juce::File& file, PictureLoader::Outcome* outcome = nullptr);

    /** The picture in the text, or nullptr when it holds no SVG. */
    static std::shared_ptr<const juce::Drawable> fromText (const juce::String& text, PictureLoader::Outcome* outcome = nullptr);

    /** Draws picture stretched over (0, 0, width, height), then moved by transform. */
    static void drawStretched (juce::Graphics& g, const juce::Drawable& picture, float width, float height,
                               const juce::AffineTransform& transform = {});

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SvgPictures)

private:
    SvgPictures() = default;

    std::shared_ptr<const juce::Drawable> find (const juce::String& text, PictureLoader::Outcome* outcome);

    /** Texts kept at once; past it all are forgotten (their holders keep theirs). */
    static constexpr size_t maximumSources = 128;
    struct Parsed
    {
        juce::String text;
        std::shared_ptr<const juce::Drawable> picture;
        PictureLoader::Outcome outcome;
    };

    /** By the text's hash; the text is kept to tell texts of one hash apart. */
    std::map<juce::int64, Parsed> pictures;
};
