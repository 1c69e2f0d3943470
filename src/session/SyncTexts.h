#pragma once

#include "device/MemoryCommit.h"
#include "device/SyncListener.h"
#include "model/Model.h"
#include "model/SyncState.h"
#include "session/CaptionText.h"

#include <juce_core/juce_core.h>

#include <vector>

// The words with which the editor tells the user how far the model is
// known to be on the controller.
class SyncTexts
{
public:
    // "Reading settings... 41 of 83", "Sending settings... 12 of 83", "Checking
    // your ZELTA's memory... 30 of 83".
    static juce::String progress(SyncPass pass, int done);
    // The caption when storing the settings in the controller's memory has ended;
    // empty when another command took over. A failure unless every setting
    // was stored and checked.
    static CaptionText committed(const CommitResult& result);
    // The caption when a pass has ended; a connect pass's begins with the
    // connection's own caption. source names the file the settings a first
    // connection replaced came from (none: the user's own edits). After Load
    // from ZELTA or Restore to Factory, the settings replaced say that Undo
    // brings back the editor's; none replaced, nothing is said of Undo. A
    // failure when a setting was not read or not confirmed, or the pass was cut
    // short.
    static CaptionText done(const SyncResult& result, const juce::String& connected = "Connected!",
                            const juce::String& source = {});
    // "Your ZELTA's settings replaced 12 of live-set.zelta's; Undo brings them back".
    static juce::String replaced(int n, const juce::String& source);
    // "Factory settings restored on your ZELTA; Undo brings back yours", and
    // the same for Load from ZELTA: what the pass replaced is one step to undo.
    static juce::String taken(SyncPass pass);
    // The caption when a read-back found another value on the controller, which
    // the model now holds: a failure, since the user's value was not taken.
    static CaptionText differs(SettingId id, const Model& model);
    // The caption after a file was opened while connected, when some of its
    // settings are not on the controller; empty when all are.
    static juce::String opened(int unsent);
    // The line an editor shows under its fields; empty for a confirmed setting.
    static juce::String note(SettingSync state);
    // The settings in the order the picture's controls are read in: the knobs by
    // number, the sliders, the cross fader, the buttons, then the LEDs; every list
    // of settings shown to the user follows it.
    static std::vector<SettingId> in_picture_order(std::vector<SettingId> ids);
    // "1 setting", "12 settings".
    static juce::String settings(int n);
    // The control's name in capitals, as the editors show it.
    static juce::String name(SettingId id);
};
