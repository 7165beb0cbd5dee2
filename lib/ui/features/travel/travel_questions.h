#pragma once

#include <QString>

#include <span>

// One question offered under an answer: its chip label (also the user's
// message once tapped) and the id of the node it leads to.
struct QAOption {
    QString label;
    QString target;
};

// One answer of the travel guide: its text with light inline marks and the
// questions offered under it.
struct QANode {
    QString id;
    QString text;
    std::span<const QAOption> options;
};

// The whole conversation, greeting first; it never changes.
std::span<const QANode> travelQuestionTree();
// The first node with that id; nullptr when none has it.
const QANode *findTravelQuestion(const QString &id);
