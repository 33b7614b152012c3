// What the passengers ask of the application that takes more than a line.
#include "app/hoverfare.h"

KvPoint Hoverfare::CabScreenCenter() const {
    return KvPoint(m_taxi.ScreenXCenter(), m_taxi.ScreenYCenter());
}

void Hoverfare::PlaceMarker(RECT target, KvSprite* marker, RECT frame) {
    PlaceCallout(target, marker, frame);
}
