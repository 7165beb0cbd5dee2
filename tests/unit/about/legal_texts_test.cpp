/*
 * Checks the legal texts and how a body is cut up for display: the order of the headings, the
 * split into paragraphs and list items, and the contact details put in place of the markers in
 * braces. The texts come from functions that take an address and a website, and the heading test
 * calls them with neither.
 */
#include <gtest/gtest.h>

#include "ui/features/about/view_models/legal_texts.h"

namespace {

// Keeps order and repeats, so comparing the result also catches a heading moved or doubled.
QStringList headings(const QList<LegalTexts::Section> &sections)
{
    QStringList out;
    for (const LegalTexts::Section &section : sections)
        out << section.heading;
    return out;
}

} // namespace

TEST(LegalTextsTest, BothTextsKeepTheirHeadingsInOrder)
{
    EXPECT_EQ(headings(LegalTexts::privacyPolicy()),
              (QStringList{"Introduction", "Information We Collect", "How We Use Your Information",
                           "Prayer Time Calculations", "Audio & Microphone", "Data Storage", "Third-Party Services",
                           "Background Processing & Battery", "Your Rights", "Your Legal Rights (GDPR & CCPA)",
                           "Data Retention", "Children's Privacy", "Changes to This Policy", "Contact Us"}));
    EXPECT_EQ(headings(LegalTexts::terms()),
              (QStringList{"Agreement to Terms", "Description of Service", "User Accounts", "Quran Audio & Content",
                           "Acceptable Use", "Intellectual Property", "Religious Disclaimer",
                           "Limitation of Liability", "Disclaimer of Warranties", "Privacy", "Changes to Terms",
                           "Termination", "Governing Law", "Contact Us"}));
    EXPECT_EQ(LegalTexts::kLastUpdated, "Last Updated: April 2026");
}

TEST(LegalTextsTest, ABodySplitsIntoParagraphsAndListItemsInOrder)
{
    // A line break inside a paragraph stays, a bullet starts an item only at the start of a line,
    // and blank lines part blocks without leaving empty ones. The closing line break adds no sixth
    // block.
    const QList<LegalTexts::Block> blocks =
        LegalTexts::parse("First line\nstill first.\n• one\n• two • not a new item\n\n• three\n\nLast.\n");
    // Stops here on another count, since the loop below reads five blocks by index.
    ASSERT_EQ(blocks.size(), 5);
    const QList<std::pair<bool, QString>> expected{{false, "First line\nstill first."},
                                                   {true, "one"},
                                                   {true, "two • not a new item"},
                                                   {true, "three"},
                                                   {false, "Last."}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(blocks[i].bullet, expected[i].first) << i;
        EXPECT_EQ(blocks[i].text, expected[i].second) << i;
    }
}

TEST(LegalTextsTest, TheContactDetailsAreFilledInEverywhere)
{
    for (const auto &text : {LegalTexts::privacyPolicy("help@example.org", "example.org"),
                             LegalTexts::terms("help@example.org", "example.org")}) {
        for (const LegalTexts::Section &section : text) {
            // A brace left in a body means a marker that was not filled in.
            EXPECT_FALSE(section.body.contains('{')) << section.heading.toStdString();
            EXPECT_FALSE(section.body.contains('}')) << section.heading.toStdString();
        }
        // The contact section has to stay last in both texts, with the details as its final lines.
        EXPECT_TRUE(text.last().body.endsWith("Email: help@example.org\nWebsite: example.org"));
    }
    // One entry for each of the fourteen headings of the terms listed above.
    EXPECT_EQ(LegalTexts::forView(LegalTexts::terms()).size(), 14);
}
