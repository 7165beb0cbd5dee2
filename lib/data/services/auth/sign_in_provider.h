#pragma once

#include <QString>

// Who vouches for the user at sign-in.
enum class SignInProvider { google, apple };

// The backend's name of the provider ("google", "apple").
QString backendProviderOf(SignInProvider provider);
// "SignInProvider.google", "SignInProvider.apple".
QString toString(SignInProvider provider);
