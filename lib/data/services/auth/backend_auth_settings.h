#pragma once

#include <QString>

#include <optional>

#include "backend/backend_client.h"

// The process's sign-in settings for the backend client: the session kept in
// this platform's secret store, debug lines through the application's log,
// and the return address (the `.env` entry AUTH_RETURN_URL, else
// "miqvera://auth-callback"; the backend project must name the same one).
BackendAuthOptions appBackendAuthOptions(const std::optional<QString> &returnUrl);

QString defaultAuthReturnUrl();
