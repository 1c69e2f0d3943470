/*
 * Defines opaque RGB colours as inline constants, so all source files that include them share one
 * definition.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's colours; every view takes its colours from here.
inline const juce::Colour PINK_COLOUR{(juce::uint8)238, (juce::uint8)76, (juce::uint8)155};
// Marks focus, pressed buttons and highlighted items.
inline const juce::Colour GREEN_COLOUR{(juce::uint8)105, (juce::uint8)189, (juce::uint8)69};
inline const juce::Colour BLUE_COLOUR{(juce::uint8)130, (juce::uint8)143, (juce::uint8)179};
// DialogComponent also uses it at 70 percent opacity for its veil.
inline const juce::Colour LIGHT_COLOUR{(juce::uint8)232, (juce::uint8)232, (juce::uint8)232};
inline const juce::Colour MID_COLOUR{(juce::uint8)129, (juce::uint8)130, (juce::uint8)133};
// Used for button shadows, frames and header rules.
inline const juce::Colour DARK_COLOUR{(juce::uint8)51, (juce::uint8)51, (juce::uint8)51};
inline const juce::Colour BLACK_COLOUR{(juce::uint8)0, (juce::uint8)0, (juce::uint8)0};
inline const juce::Colour WHITE_COLOUR{(juce::uint8)255, (juce::uint8)255, (juce::uint8)255};
