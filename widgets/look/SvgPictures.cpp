/*
 * Turns SVG text into shared drawables and remembers each parse result, good or bad, under the
 * text's hash. A file request checks the size, reads the text and passes it to the text request,
 * which asks the single instance's map. Missing, empty or oversized input is answered before that
 * map is touched.
 */
#include "SvgPictures.h"

#include <BoundedMarkup.h>

JUCE_IMPLEMENT_SINGLETON (SvgPictures)

SvgPictures::~SvgPictures()
{
    clearSingletonInstance();
}

std::shared_ptr<const juce::Drawable> SvgPictures::fromFile (const juce::File& file, PictureLoader::Outcome* outcome)
{
    const auto size = file.getSize();

    // The size is tested before the file is loaded, so an oversized file is not read into memory.
    // A folder counts as missing, an empty or oversized file as undecodable.
    if (! file.existsAsFile() || size <= 0 || size > PictureLoader::maximumFileBytes)
    {
        if (outcome != nullptr)
            *outcome = file.existsAsFile() ? PictureLoader::Outcome::undecodable : PictureLoader::Outcome::missing;
        return {};
    }

    return fromText (file.loadFileAsString(), outcome);
}

std::shared_ptr<const juce::Drawable> SvgPictures::fromText (const juce::String& text, PictureLoader::Outcome* outcome)
{
    if (text.isEmpty())
    {
        if (outcome != nullptr)
            *outcome = PictureLoader::Outcome::undecodable;
        return {};
    }

    return getInstance()->find (text, outcome);
}

void SvgPictures::drawStretched (juce::Graphics& g, const juce::Drawable& picture, float width, float height,
                                 const juce::AffineTransform& transform)
{
    const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                         .getTransformToFit (picture.getDrawableBounds(), { 0.0f, 0.0f, width, height });
    picture.draw (g, 1.0f, fit.followedBy (transform));
}

std::shared_ptr<const juce::Drawable> SvgPictures::find (const juce::String& text, PictureLoader::Outcome* outcome)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto key = text.hashCode64();

    auto known = pictures.find (key);

    // A hash match is not enough: on a collision the texts differ, and the new text takes over the
    // entry.
    if (known == pictures.end() || known->second.text != text)
    {
        // Clearing invalidates the iterator, which is why it is set again from the insertion
        // below.
        if (pictures.size() >= maximumSources)
            pictures.clear();

        Parsed parsed { text, nullptr, PictureLoader::Outcome::undecodable };
        bool tooDeep = false;

        if (const auto xml = BoundedMarkup::parse (text, &tooDeep))
            parsed.picture = juce::Drawable::createFromSVG (*xml);

        if (parsed.picture != nullptr)
            parsed.outcome = PictureLoader::Outcome::decoded;
        else if (tooDeep)
            parsed.outcome = PictureLoader::Outcome::tooDeep;

        known = pictures.insert_or_assign (key, std::move (parsed)).first;
    }

    if (outcome != nullptr)
        *outcome = known->second.outcome;

    return known->second.picture;
}
