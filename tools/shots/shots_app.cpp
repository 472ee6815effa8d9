// Shots of the start-up windows.
#include "shots.h"

#include "app/context.h"
#include "app/splash.h"

SCHOOLMS_SHOT(splash, 0) {
  TsplashForm splash;
  shots::grab(session, &splash, QStringLiteral("splash"));
}
