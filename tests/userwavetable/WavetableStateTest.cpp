// The "WAVETABLE" element that states and presets carry: the exact encoding, the round trip, and text a
// hostile state may hold, which must be ignored whole before anything is decoded.

#include "engine/wavetable/UserWavetableFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solvantrix
{
namespace
{
    // Frame f is a sine plus 0.3 of harmonic f + 2, so no two frames are alike. The raw sum can
    // pass 1, reaching about 1.14 in frame 0, so the tests compare with the frames of the built
    // table and not with these values.
    std::unique_ptr<Wavetable> harmonicTable (int numFrames, const juce::String& name = "Harmonics")
    {
        std::vector<std::vector<float>> frames;
        for (int f = 0; f < numFrames; ++f)
        {
            std::vector<float> frame (Wavetable::frameSize);
            for (int i = 0; i < Wavetable::frameSize; ++i)
            {
                const auto phase = juce::MathConstants<float>::twoPi * (float)i / (float)Wavetable::frameSize;
                frame[(size_t)i] = std::sin (phase) + 0.3f * std::sin ((float)(f + 2) * phase);
            }
            frames.push_back (std::move (frame));
        }
        return std::make_unique<Wavetable> (name, std::move (frames));
    }

    // Both values are strings, so a case can hold text that is no number at all. An empty frames
    // string leaves the attribute out, which is how the missing-attribute case is made.
    std::unique_ptr<juce::XmlElement> element (const juce::String& frames, const juce::String& text)
    {
        auto e = std::make_unique<juce::XmlElement> ("WAVETABLE");
        e->setAttribute ("name", "Hostile");
        if (frames.isNotEmpty())
            e->setAttribute ("frames", frames);
        e->addTextElement (text);
        return e;
    }
} // namespace

TEST (WavetableState, RoundTripKeepsEverySampleWithinOneStep)
{
    const auto table = harmonicTable (3);
    const auto xml = writeUserWavetableState (*table);

    EXPECT_EQ (xml->getTagName(), "WAVETABLE");
    EXPECT_EQ (xml->getAttributeName (0), "name");
    EXPECT_EQ (xml->getAttributeName (1), "frames");
    EXPECT_EQ (xml->getStringAttribute ("name"), "Harmonics");
    EXPECT_EQ (xml->getIntAttribute ("frames"), 3);
    // The text opens with the decoded size in decimal and a dot: 3 frames x 2048 samples x 2 bytes
    // = 12288.
    EXPECT_TRUE (xml->getAllSubText().startsWith ("12288."));

    // Decoded by JUCE's own reader, the bytes are the rounded 16-bit samples.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (bytes.fromBase64Encoding (xml->getAllSubText()));
    ASSERT_EQ (bytes.getSize(), 3u * 4096u);
    for (size_t i = 0; i < 3 * 2048; i += 11)
    {
        // Sample i takes two bytes at offset 2 * i, low byte first. The frames follow one another
        // without gaps, so i / 2048 is the frame and i % 2048 the place in it.
        const auto value =
            (juce::int16)juce::ByteOrder::littleEndianShort (static_cast<const char*> (bytes.getData()) + 2 * i);
        ASSERT_EQ ((float)value, std::nearbyint (table->frames[i / 2048][i % 2048] * 32767.0f)) << i;
    }

    // Goes through real XML text and back, so the document's escaping and parsing are covered
    // along with the encoding.
    const auto restored = readUserWavetableState (*juce::parseXML (xml->toString()));
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->name, "Harmonics");
    ASSERT_EQ (restored->getNumFrames(), 3);
    // Rounding to 16 bits costs at most half of 1 / 32767, so this tolerance leaves some headroom.
    for (size_t f = 0; f < 3; ++f)
        for (size_t i = 0; i < 2048; ++i)
            ASSERT_NEAR (restored->frames[f][i], table->frames[f][i], 2.0f / 32767.0f) << f << " " << i;
}

TEST (WavetableState, OneFrameIsItsByteCountAndFiveThousandCharacters)
{
    const auto text = writeUserWavetableState (*harmonicTable (1))->getAllSubText();
    EXPECT_TRUE (text.startsWith ("4096."));
    // Each character carries 6 bits: 4096 bytes are 32768 bits, which need 5461.33 and so 5462
    // characters. The other 5 are the prefix "4096.".
    EXPECT_EQ (text.length(), 5 + 5462);
}

TEST (WavetableState, NamesDefaultAndAreCut)
{
    auto xml = writeUserWavetableState (*harmonicTable (1));
    // A missing name is no reason to refuse the element; the table falls back to a default.
    xml->removeAttribute ("name");
    EXPECT_EQ (readUserWavetableState (*xml)->name, "User");

    xml->setAttribute ("name", juce::String::repeatedString ("n", 60));
    EXPECT_EQ (readUserWavetableState (*xml)->name, juce::String::repeatedString ("n", 48));

    // Tags compare ignoring case; surrounding white space of the text is trimmed.
    auto lower = std::make_unique<juce::XmlElement> ("wavetable");
    lower->setAttribute ("frames", 1);
    // White space is tolerated only around the text; a space within it is refused in the next
    // test.
    lower->addTextElement ("\n  " + xml->getAllSubText() + "  \n");
    EXPECT_NE (readUserWavetableState (*lower), nullptr);
}

TEST (WavetableState, InvalidElementsRestoreNothing)
{
    const auto good1 = writeUserWavetableState (*harmonicTable (1))->getAllSubText();
    // Everything after the first dot, so a case can put a different prefix before an otherwise
    // valid body.
    const auto body1 = good1.fromFirstOccurrenceOf (".", false, false);

    struct Case
    {
        const char* what;
        juce::String frames, text;
    };
    // Most rows spoil one thing in a valid element. The count must equal frames x 4096, so "4096."
    // fails with 2 frames, and one character more or less is refused too. 4294967295 would become
    // -1 if squeezed into 32 signed bits, and even a harmless plus sign is not accepted.
    const Case cases[] = {
        { "frames 0", "0", good1 },
        { "frames 257", "257", good1 },
        { "frames missing", "", good1 },
        { "frames not a number", "abc", good1 },
        { "frames with trailing text", "1x", good1 },
        { "frames negative", "-1", good1 },
        { "byte count of another frame count", "2", good1 },
        { "text too short", "1", good1.dropLastCharacters (1) },
        { "text too long", "1", good1 + "A" },
        { "a character outside the alphabet", "1", "4096.*" + body1.substring (1) },
        { "white space inside", "1", "4096." + body1.substring (0, 10) + " " + body1.substring (11) },
        { "no dot", "1", "4096" + body1 },
        { "negative byte count", "1", "-1.AAAA" },
        { "huge byte count", "1", "999999999.AAAA" },
        { "byte count past 32 bits", "1", "4294967295.AAAA" },
        { "signed byte count", "1", "+4096." + body1 },
        { "empty text", "1", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readUserWavetableState (*element (c.frames, c.text)), nullptr) << c.what;

    // Shows that the refusals above come from the altered part and not from the helper.
    EXPECT_NE (readUserWavetableState (*element ("1", good1)), nullptr) << "the fixture itself is valid";

    auto other = element ("1", good1);
    // The content stays valid, so only the tag can cause this refusal.
    other->setTagName ("SEQUENCE");
    EXPECT_EQ (readUserWavetableState (*other), nullptr);
}

} // namespace solvantrix
