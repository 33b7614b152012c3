// KvEvent: objects that broadcast codes to listeners. Destroying either side unhooks both.
#pragma once

#include "engine_headers/list.h"

class KvEvent {
public:
    KvEvent() = default;
    KvEvent(const KvEvent&) = delete;
    KvEvent& operator=(const KvEvent&) = delete;
    virtual ~KvEvent();

    // Receives broadcasts of source; default: nothing.
    virtual void OnEvent(KvEvent* source, int code) {}

    // Adding twice keeps one entry; listening to oneself is refused.
    void AddListener(KvEvent* listener);
    void RemoveListener(KvEvent* listener);
    // Calls every listener's OnEvent in the order added. Listeners may add or remove
    // listeners (or destroy themselves) while it runs.
    void Broadcast(int code);
    int ListenerCount() const;

protected:
    // A source this object listens to is being destroyed (its own parts are gone already: only
    // the address may be compared). Default: nothing.
    virtual void OnSourceDestroyed(KvEvent* source) {}

private:
    void Compact();

    LIST<KvEvent*> m_listeners; // who hears me (null while removed during a broadcast)
    LIST<KvEvent*> m_sources;   // whom I hear
    int m_broadcasting = 0;
};

// A listener that remembers what it heard.
class KvSignal : public KvEvent {
public:
    void OnEvent(KvEvent* source, int code) override;

    int Count() const { return m_count; }
    int LastCode() const { return m_lastCode; }
    KvEvent* LastSource() const { return m_lastSource; }
    void Reset();

private:
    int m_count = 0;
    int m_lastCode = 0;
    KvEvent* m_lastSource = nullptr;
};
