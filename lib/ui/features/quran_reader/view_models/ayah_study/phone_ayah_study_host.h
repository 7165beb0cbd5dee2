#pragma once

#include "ui/features/quran_reader/view_models/ayah_study/ayah_study_host.h"

// Over the phone's navigator, the system clipboard and share sheet, the snack
// bar and the running root's theme.
class PhoneAyahStudyHost : public AyahStudyHost {
public:
    AyahStudyLook look() const override;
    QCoro::Task<std::optional<int>> showWordSheet(WordStudyModel *study) override;
    QCoro::Task<> showWordDetail(WordDetailCard *card) override;
    QCoro::Task<std::optional<QString>> chooseAyahAction(QVariantList rows) override;
    QCoro::Task<std::optional<QString>> chooseCollection(QVariantList rows) override;
    QCoro::Task<> showNoteSheet(AyahNoteSheet *sheet) override;
    QCoro::Task<> copyText(QString text) override;
    QCoro::Task<> shareText(QString text, QString subject) override;
    void showSnack(QString text, std::optional<QColor> background) override;
};
