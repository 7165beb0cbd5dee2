#pragma once

#include <QString>

// A name another user chose, as this device shows it: without the
// characters that set the direction of the text around them (embeddings,
// overrides, isolates and marks), so that "evil" typed after a
// right-to-left override cannot pass for "live". Letters of right-to-left
// scripts keep their own direction.
QString withoutDirectionControls(const QString &name);
