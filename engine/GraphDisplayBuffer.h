#pragma once

#include "TableSamples.h"

#include <array>
#include <atomic>
#include <memory>

/** One engine display window: its window record's scaling and extent, its caption,
    the orchestra variable it shows and the last points drawn.

    The points are sized when the window is made; the engine's draws copy into them without
    allocating, and skip a draw while the message thread holds their lock. Each draw that
    lands counts one update. */
struct GraphDisplayBuffer
{
    float yScale = 0.0f;
    int windowId = 0;
    int min = 0;
    int max = 0;
    int size = 0;
    /** The caption as the engine wrote it, compared without allocating. */
    std::array<char, 64> rawCaption {};
    juce::String caption;
    juce::String variableName;
    TableSamples points;
    std::atomic<juce::uint32> updates { 0 };
};

/** The display windows of a processor, made before the engine draws into them. A window's id
    is its index plus one. The engine's thread appends; any thread reads the windows added so
    far. Windows stay until the processor goes. */
class GraphDisplayTable
{
public:
    static constexpr int capacity = 256;

    int size() const noexcept { return count.load (std::memory_order_acquire); }

    GraphDisplayBuffer* operator[] (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, size()) ? slots[static_cast<size_t> (index)].get() : nullptr;
    }

    GraphDisplayBuffer* findById (uintptr_t windowId) const noexcept
    {
        return windowId == 0 || windowId > static_cast<uintptr_t> (capacity) ? nullptr : (*this)[static_cast<int> (windowId) - 1];
    }

    /** Appends a window and gives it its id; nullptr when the table is full. */
    GraphDisplayBuffer* add (std::unique_ptr<GraphDisplayBuffer> buffer)
    {
        const auto index = count.load (std::memory_order_relaxed);
        if (index >= capacity)
            return nullptr;

        buffer->windowId = index + 1;
        slots[static_cast<size_t> (index)] = std::move (buffer);
        count.store (index + 1, std::memory_order_release);
        return slots[static_cast<size_t> (index)].get();
    }

private:
    std::array<std::unique_ptr<GraphDisplayBuffer>, capacity> slots;
    std::atomic<int> count { 0 };
};
