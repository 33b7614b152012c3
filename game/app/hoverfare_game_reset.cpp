// A new game, the reward for an extra life, and the player's progress kept in the settings.
#include "app/hoverfare.h"

#include "passengers/man.h"
#include "common/once_per_run.h"

void Hoverfare::ResetGame() {
    if (m_gameMode == 1)
        Reset(3, 20000); // "EXPERT"
    else
        Reset(4, 10000);
    // The first entry into play takes a life for the cab that goes into play.
    m_resetTaxiPending = true;
    m_customers.RemoveAll();
    // A passenger carried off the last level is still current here; forgetting him would leave
    // his sprite registered in the next game.
    delete m_passenger;
    m_passenger = nullptr;
    m_destinationPad = nullptr;
    // A pad number of the last game must not become the next game's target.
    m_destinationPadNumber = -1;
}

void Hoverfare::OnExtraLife() {
    static KvWave bonusTaxi;
    static OncePerRun created;
    if (created.First()) {
        bonusTaxi.Create("Bonus Taxi.ogg");
    }
    InvalidatePanel();
    bonusTaxi.Play();
}

unsigned Hoverfare::CompletedPlanet() const {
    KvConstReg key(*this);
    DWORD value = 0;
    const bool found = key.Get("CompletedPlanet", value);
    key.Close();
    return found ? value : 0;
}

bool Hoverfare::HasFinishedGame() const {
    KvConstReg key(*this);
    bool value = false;
    const bool found = key.Get("HasFinishedGame", value);
    key.Close();
    return found && value;
}
