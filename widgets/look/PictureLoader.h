#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one reader of raster pictures (PNG, JPEG, GIF) for every widget and look-and-feel.

    It survives any byte sequence: bytes that do not hold a whole picture of one of those
    formats, within the size limits below, give an invalid image, and the decoders' errors
    never jump out of their own frames; neither does a failed allocation. Pictures come out as premultiplied ARGB. Safe to call
    from any thread. */
namespace PictureLoader
{
    /** Pictures wider or taller than this are refused. */
    constexpr int maximumSide = 16384;
    /** And so are pictures of more pixels than this (256 MB as ARGB). */
    constexpr juce::int64 maximumPixels = juce::int64 { 1 } << 26;
    /** Files larger than this are not read. */
    constexpr juce::int64 maximumFileBytes = juce::int64 { 1 } << 28;
    /** All decoded pictures alive at once in the process may hold this many pixels (1 GB as
        ARGB, four pictures of the largest size): they are shared between instances through
        the image cache, so the bound is on what the process holds. Past it a picture is
        refused until others are let go. */
    constexpr juce::int64 maximumLivePixels = juce::int64 { 1 } << 28;

    /** What became of a picture. */
    enum class Outcome
    {
        decoded,
        missing,
        undecodable,
        overBudget,
        /** Markup nested deeper than its parser may go (SVG, BoundedMarkup). */
        tooDeep
    };

    /** The picture in the bytes, or an invalid image. A GIF gives its first frame on its
        screen. outcome, when given, says why a picture is invalid. */
    juce::Image decode (const void* data, size_t size, Outcome* outcome = nullptr);

    /** decode, through the framework's image cache under key; a key whose bytes did not
        decode is not decoded again. */
    juce::Image decodeShared (const void* data, size_t size, juce::int64 key, Outcome* outcome = nullptr);

    /** The picture in the file, shared under the file's path and modification time; invalid
        when the file is missing, too large or does not decode. */
    juce::Image loadFile (const juce::File& file, Outcome* outcome = nullptr);

    /** The words for an outcome that is no picture, to follow "the picture ... ". */
    juce::String describe (Outcome outcome);
}
