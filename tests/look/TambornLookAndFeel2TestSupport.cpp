#include "TambornLookAndFeel2TestSupport.h"

#include <dlfcn.h>

namespace LookTest
{
    PictureFiles::PictureFiles() : folder (scratch.getFile())
    {
        folder.createDirectory();
    }

    PictureFiles::~PictureFiles()
    {
        juce::ImageCache::releaseUnusedImages();
        folder.deleteRecursively();
    }

    juce::String PictureFiles::png (const juce::String& name, juce::Colour colour, int width, int height) const
    {
        const auto target = folder.getChildFile (name);

        if (! target.existsAsFile())
        {
            juce::Image picture (juce::Image::ARGB, width, height, true);
            picture.clear (picture.getBounds(), colour);
            juce::FileOutputStream stream (target);
            juce::PNGImageFormat().writeImageToStream (picture, stream);
        }

        return target.getFullPathName();
    }

    juce::String PictureFiles::svg (const juce::String& name, juce::Colour colour) const
    {
        return file (name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
                           "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#"
                               + colour.toDisplayString (false) + "\"/></svg>");
    }

    juce::String PictureFiles::file (const juce::String& name, const juce::String& text) const
    {
        const auto target = folder.getChildFile (name);
        target.replaceWithText (text);
        return target.getFullPathName();
    }

    juce::Rectangle<int> differingBounds (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                                          int tolerance)
    {
        juce::Rectangle<int> found;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! pixelIs (image, x, y, background, tolerance))
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                            : found.getUnion ({ x, y, 1, 1 });

        return found;
    }

    float alphaCentreX (const juce::Image& image, juce::Rectangle<int> area)
    {
        double weighted = 0.0;
        double total = 0.0;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto alpha = (double) image.getPixelAt (x, y).getAlpha();
                weighted += alpha * ((double) x + 0.5);
                total += alpha;
            }

        return total > 0.0 ? (float) (weighted / total) : -1.0f;
    }

    int countDifferingPixels (const juce::Image& first, const juce::Image& second, int tolerance)
    {
        if (first.getBounds() != second.getBounds())
            return juce::jmax (first.getWidth() * first.getHeight(), second.getWidth() * second.getHeight(), 1);

        int count = 0;
        for (int y = 0; y < first.getHeight(); ++y)
            for (int x = 0; x < first.getWidth(); ++x)
                if (! pixelIs (second, x, y, first.getPixelAt (x, y), tolerance))
                    ++count;
        return count;
    }

    juce::Rectangle<int> colourBounds (const juce::Image& image, juce::Colour colour, int tolerance)
    {
        juce::Rectangle<int> found;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixelIs (image, x, y, colour, tolerance))
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : found.getUnion ({ x, y, 1, 1 });

        return found;
    }

    namespace
    {
        bool isFinite (float value) { return std::isfinite (value); }

        bool isFinite (juce::Rectangle<float> area)
        {
            return isFinite (area.getX()) && isFinite (area.getY()) && isFinite (area.getWidth()) && isFinite (area.getHeight());
        }

        bool isFinite (const juce::AffineTransform& t)
        {
            return isFinite (t.mat00) && isFinite (t.mat01) && isFinite (t.mat02)
                && isFinite (t.mat10) && isFinite (t.mat11) && isFinite (t.mat12);
        }

        /** The software renderer, noting any coordinate that is not a finite number. */
        class FiniteCheckingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
        {
        public:
            using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

            void addTransform (const juce::AffineTransform& t) override
            {
                note (isFinite (t));
                LowLevelGraphicsSoftwareRenderer::addTransform (t);
            }

            void setFill (const juce::FillType& fill) override
            {
                // A gradient whose ends coincide makes the renderer divide by their distance.
                if (fill.isGradient())
                    note (isFinite (fill.gradient->point1.x) && isFinite (fill.gradient->point1.y)
                          && isFinite (fill.gradient->point2.x) && isFinite (fill.gradient->point2.y)
                          && isFinite (fill.transform)
                          && fill.gradient->point1.getDistanceFrom (fill.gradient->point2) > 0.0001f);

                LowLevelGraphicsSoftwareRenderer::setFill (fill);
            }

            void fillRect (const juce::Rectangle<float>& area) override
            {
                note (isFinite (area));
                LowLevelGraphicsSoftwareRenderer::fillRect (area);
            }

            void fillRectList (const juce::RectangleList<float>& list) override
            {
                for (const auto& area : list)
                    note (isFinite (area));

                LowLevelGraphicsSoftwareRenderer::fillRectList (list);
            }

            void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
            {
                note (isFinite (path.getBounds()) && isFinite (t));
                LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
            }

            void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
            {
                note (isFinite (t));
                LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
            }

            void drawLine (const juce::Line<float>& line) override
            {
                note (isFinite (line.getStartX()) && isFinite (line.getStartY()) && isFinite (line.getEndX())
                      && isFinite (line.getEndY()));
                LowLevelGraphicsSoftwareRenderer::drawLine (line);
            }

            void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
            {
                note (isFinite (t));
                LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
            }

            bool finite = true;

        private:
            void note (bool isOk) { finite = finite && isOk; }
        };
    }

    CheckedImage renderChecked (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        CheckedImage result { juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true) };
        FiniteCheckingRenderer renderer (result.image);

        {
            juce::Graphics g (renderer);
            draw (g);
        }

        result.geometryIsFinite = renderer.finite;
        return result;
    }

    bool openDisplayIgnoringXErrors()
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;

        using Handler = int (*) (void*, void*);
        auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY);
        auto* install = x11 != nullptr ? ::dlsym (x11, "XSetErrorHandler") : nullptr;

        if (install != nullptr)
            reinterpret_cast<Handler (*) (Handler)> (install) ([] (void*, void*) { return 0; });

        return true;
    }

    bool pixelIs (const juce::Image& image, int x, int y, juce::Colour colour, int tolerance)
    {
        return ! anyPixelDiffers (image, { x, y, 1, 1 }, colour, tolerance);
    }
}
