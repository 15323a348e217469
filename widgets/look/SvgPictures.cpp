#include "SvgPictures.h"

#include "PictureLoader.h"

#include <BoundedMarkup.h>

JUCE_IMPLEMENT_SINGLETON (SvgPictures)

SvgPictures::~SvgPictures()
{
    clearSingletonInstance();
}

std::shared_ptr<const juce::Drawable> SvgPictures::fromFile (const juce::File& file)
{
    const auto size = file.getSize();

    if (! file.existsAsFile() || size <= 0 || size > PictureLoader::maximumFileBytes)
        return {};

    return fromText (file.loadFileAsString());
}

std::shared_ptr<const juce::Drawable> SvgPictures::fromText (const juce::String& text)
{
    if (text.isEmpty())
        return {};

    return getInstance()->find (text);
}

void SvgPictures::drawStretched (juce::Graphics& g, const juce::Drawable& picture, float width, float height,
                                 const juce::AffineTransform& transform)
{
    const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                         .getTransformToFit (picture.getDrawableBounds(), { 0.0f, 0.0f, width, height });
    picture.draw (g, 1.0f, fit.followedBy (transform));
}

std::shared_ptr<const juce::Drawable> SvgPictures::find (const juce::String& text)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto key = text.hashCode64();

    if (const auto known = pictures.find (key); known != pictures.end() && known->second.text == text)
        return known->second.picture;

    if (pictures.size() >= maximumSources)
        pictures.clear();

    std::shared_ptr<const juce::Drawable> picture;

    if (const auto xml = BoundedMarkup::parse (text))
        picture = juce::Drawable::createFromSVG (*xml);

    pictures[key] = { text, picture };
    return picture;
}
