#include "chrome/RepaintFallback.h"

#include <algorithm>

// One watched window: the time of its last vertical blank. A window is known by
// its peer and the peer's identifier, since a new window may take the address of
// a closed one.
struct RepaintFallback::Watch : juce::ComponentPeer::VBlankListener
{
    Watch(juce::ComponentPeer* p, const Clock& c) : peer(p), id(p->getUniqueID()), clock(c), last_blank(c())
    {
        peer->addVBlankListener(this);
    }

    ~Watch() override
    {
        if (open())
            peer->removeVBlankListener(this);
    }

    bool open() const { return juce::ComponentPeer::isValidPeer(peer) && peer->getUniqueID() == id; }

    void onVBlank() override { last_blank = clock(); }

    juce::ComponentPeer* const peer;
    const juce::uint32 id;
    const Clock& clock;
    juce::uint32 last_blank;
};

RepaintFallback::RepaintFallback(Clock c) : clock(std::move(c))
{
    startTimerHz(60);
}

RepaintFallback::~RepaintFallback()
{
    stopTimer();
}

void RepaintFallback::timerCallback()
{
    tick();
}

int RepaintFallback::tick()
{
    watches.erase(std::remove_if(watches.begin(), watches.end(), [](const auto& w) { return !w->open(); }),
                  watches.end());
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer(i);
        const bool watched =
            std::any_of(watches.begin(), watches.end(),
                        [peer](const auto& w) { return w->peer == peer && w->id == peer->getUniqueID(); });
        if (!watched)
            watches.push_back(std::make_unique<Watch>(peer, clock));
    }

    // Painting may deliver messages that close windows: each is checked just
    // before it is painted.
    std::vector<std::pair<juce::ComponentPeer*, juce::uint32>> silent;
    const auto now = clock();
    for (const auto& w : watches)
        if (now - w->last_blank >= SILENCE_MS)
            silent.emplace_back(w->peer, w->id);
    int painted = 0;
    for (const auto& [peer, id] : silent)
    {
        if (!juce::ComponentPeer::isValidPeer(peer) || peer->getUniqueID() != id)
            continue;
        peer->performAnyPendingRepaintsNow();
        ++painted;
    }
    return painted;
}
