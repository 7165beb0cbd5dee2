// The files the host loads at run time, as the build lays them out beside the
// executables (the host tests run from the same folder as Miqvera.exe).

#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string>

#include "azan_clip.h"
#include "gdiplus_headers.h"
#include "paint_kit.h"

namespace {

std::wstring ThisExecutable()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length < MAX_PATH ? length : 0);
}

std::wstring AssetBeside(const wchar_t *name)
{
    const std::wstring executable = ThisExecutable();
    return executable.substr(0, executable.find_last_of(L"\\/")) + L"\\data\\app_assets\\assets\\" + name;
}

} // namespace

TEST(HostAssets, TheWidgetsDrawWithTheirOwnFaces)
{
    ASSERT_TRUE(EnsureGdiplus());
    EXPECT_STREQ(SerifFaceName(), L"Instrument Serif");
    EXPECT_STREQ(ArabicFaceName(), L"Reem Kufi");
    EXPECT_TRUE(IsArabicFontLoaded());
}

// What the system's sound player takes: a RIFF WAVE file of plain PCM with
// samples in it, short enough that the twelve-second stop cuts at most its
// tail.
TEST(HostAssets, TheAzanClipIsAPlayablePcmWave)
{
    const auto clip = AzanClipPath(ThisExecutable());
    ASSERT_TRUE(clip.has_value());
    ASSERT_NE(GetFileAttributesW(clip->c_str()), INVALID_FILE_ATTRIBUTES) << "no clip beside the executable";

    HMMIO file = mmioOpenW(const_cast<wchar_t *>(clip->c_str()), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(file, nullptr);
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    MMCKINFO chunk{};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    ASSERT_EQ(mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    PCMWAVEFORMAT format{};
    ASSERT_GE(chunk.cksize, sizeof(format));
    ASSERT_EQ(mmioRead(file, reinterpret_cast<HPSTR>(&format), sizeof(format)), LONG(sizeof(format)));
    mmioAscend(file, &chunk, 0);
    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    ASSERT_EQ(mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    mmioClose(file, 0);

    EXPECT_EQ(format.wf.wFormatTag, WAVE_FORMAT_PCM);
    ASSERT_GT(format.wf.nAvgBytesPerSec, 0u);
    EXPECT_GT(chunk.cksize, 0u);
    EXPECT_LE(chunk.cksize / format.wf.nAvgBytesPerSec, 12u);
}

TEST(HostAssets, TheToastLogoIsTheIconsLargestImage)
{
    ASSERT_TRUE(EnsureGdiplus());
    Gdiplus::Bitmap logo(AssetBeside(L"logo\\toast_logo.png").c_str());
    ASSERT_EQ(logo.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(logo.GetWidth(), 256u);
    EXPECT_EQ(logo.GetHeight(), 256u);
}
