// Renders what the host draws by itself into PNG files for a person to look
// at: the sky scenes, the palettes, the tray icon in several states on both
// taskbars, the prayer flyout, and the five desktop widgets in each style.
// Usage: miqvera_paint_preview <folder>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "display_map.h"
#include "engine/display_map_keys.h"
#include "flyout_layout.h"
#include "flyout_paint.h"
#include "floating_widget.h"
#include "hijri_widget.h"
#include "pill_widget.h"
#include "ring_widget.h"
#include "wall_text_widget.h"
#include "widget_paint.h"
#include "host_palette.h"
#include "host_sky.h"
#include "paint_kit.h"
#include "time_text.h"
#include "tray_progress_icon.h"
#include "win32_handles.h"

namespace {

constexpr int64_t kMinuteMs = 60000;

// A 32-bit top-down bitmap selected into a memory context, for GDI and GDI+
// alike.
class Canvas {
public:
    // The member initializer makes a memory context compatible with the screen, and the body then
    // creates the pixels and selects them into it. The size is in pixels and stays fixed for the
    // life of the object.
    Canvas(int width, int height) : m_width(width), m_height(height), m_dc(CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // The negative height puts the top row first in memory. Save and NewImageOf both read the
        // rows in that order, so a positive height would turn their results upside down.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The bitmap owns the memory that m_pixels points to, so the pointer is good only while
        // m_bitmap lives. DIB_RGB_COLORS takes no palette from a context, which is why a null one
        // will do here.
        m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_pixels, nullptr, 0));
        // The bitmap that came with the context is kept so that the destructor can put it back.
        m_previous = SelectObject(m_dc.get(), m_bitmap.get());
    }
    // Members are destroyed in reverse order, so m_bitmap goes before m_dc. GDI will not delete a
    // bitmap that is still selected into a context, so the old one has to be selected back first.
    ~Canvas() { SelectObject(m_dc.get(), m_previous); }

    HDC dc() const { return m_dc.get(); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void Fill(COLORREF color)
    {
        const UniqueBrush brush(CreateSolidBrush(color));
        const RECT all{0, 0, m_width, m_height};
        FillRect(m_dc.get(), &all, brush.get());
    }

    // GDI leaves the alpha byte at 0, so the file is written without alpha.
    bool Save(const std::wstring &path) const
    {
        // GDI may still hold drawing calls in its batch. They have to reach the bitmap before its
        // memory is read directly.
        GdiFlush();
        // This image wraps the canvas memory without copying it. Four bytes a pixel need no
        // padding at the end of a row, so the stride is exactly the width times 4.
        Gdiplus::Bitmap image(m_width, m_height, m_width * 4, PixelFormat32bppRGB, static_cast<BYTE *>(m_pixels));
        CLSID png{};
        if (!PngEncoder(png))
            return false;
        return image.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }

    // Copies a rectangle into a new image that shares no memory with the canvas, so it can be
    // drawn back onto the same canvas. The caller owns the result and must delete it. The
    // rectangle has to lie within the canvas, as the coordinates are used directly as an index.
    Gdiplus::Bitmap *NewImageOf(int x, int y, int width, int height) const
    {
        GdiFlush();
        auto *image = new Gdiplus::Bitmap(width, height, PixelFormat32bppRGB);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const uint32_t bgra = static_cast<const uint32_t *>(m_pixels)[(y + row) * m_width + x + column];
                // A pixel read as a 32-bit number is already in the 0xAARRGGBB order that
                // Gdiplus::Color takes. Setting the top byte makes it opaque whatever GDI left
                // there.
                image->SetPixel(column, row, Gdiplus::Color(0xFF000000 | bgra));
            }
        }
        return image;
    }

private:
    // Looks through the installed encoders for the PNG one, since GDI+ saves by class id and not
    // by file extension. Returns false when there is none, and Save then fails without writing.
    static bool PngEncoder(CLSID &clsid)
    {
        UINT count = 0;
        UINT bytes = 0;
        Gdiplus::GetImageEncodersSize(&count, &bytes);
        // The size is in bytes and is larger than count structures, because the strings the
        // entries point to are stored in the same buffer. The entries are therefore valid only as
        // long as the buffer is.
        std::vector<BYTE> buffer(bytes);
        auto *encoders = reinterpret_cast<Gdiplus::ImageCodecInfo *>(buffer.data());
        Gdiplus::GetImageEncoders(count, bytes, encoders);
        for (UINT i = 0; i < count; ++i) {
            if (std::wstring(encoders[i].MimeType) == L"image/png") {
                clsid = encoders[i].Clsid;
                return true;
            }
        }
        return false;
    }

    int m_width;
    int m_height;
    UniqueMemoryDc m_dc;
    UniqueBitmap m_bitmap;
    void *m_pixels = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// Writes one line of text with its top left corner at x, y. The box is 600 pixels wide and 6
// pixels taller than the font, in plain pixels, so a caller working at a higher DPI passes a
// scaled height.
void Label(HDC dc, const std::wstring &text, int x, int y, COLORREF color, int height = 13)
{
    const UniqueFont font = CreateGdiFont(height, FW_NORMAL, L"Segoe UI");
    DrawGdiText(dc, text, RECT{x, y, x + 600, y + height + 6}, font.get(), color, DT_SINGLELINE);
}

void WriteSkies(const std::wstring &folder)
{
    const wchar_t *names[] = {L"Fajr", L"Dhuhr", L"Asr", L"Maghrib", L"Isha"};
    constexpr int kCardW = 320;
    constexpr int kCardH = 164;
    // Five columns of 330 pixels and a margin give 1660 by 398. The upper cards span y 30 to 194
    // and the lower ones 224 to 388, which leaves a strip above each row for its label.
    Canvas canvas(5 * (kCardW + 10) + 10, 2 * (kCardH + 30) + 10);
    canvas.Fill(RGB(0x30, 0x30, 0x30));
    for (int i = 0; i < 5; ++i) {
        const HostSkyScene scene(names[i]);
        const int x = 10 + i * (kCardW + 10);
        {
            // The block ends the Graphics object before Label draws with GDI on the same context.
            // GDI and GDI+ calls must not be mixed on one context while a Graphics for it is
            // alive.
            Gdiplus::Graphics graphics(canvas.dc());
            graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            // Both cards use the same scene and differ only in their place and in the next to last
            // value, 0 here and 0.8 below, so the shift of the orb can be compared column by
            // column.
            PaintSky(graphics, SkyBox{float(x), 30.0f, float(kCardW), float(kCardH)}, 10, scene, 1.0f, 0.0f, true);
            // The flyout's card: orb kept to the right.
            PaintSky(graphics, SkyBox{float(x), 60.0f + kCardH, float(kCardW), float(kCardH)}, 10, scene, 1.0f, 0.8f,
                     true);
        }
        Label(canvas.dc(), std::wstring(names[i]) + (SkyIsLight(scene) ? L" (light)" : L" (dark)"), x, 8,
              RGB(0xFF, 0xFF, 0xFF));
        Label(canvas.dc(), L"min orb x 0.8", x, 38 + kCardH, RGB(0xC0, 0xC0, 0xC0));
    }
    canvas.Save(folder + L"\\sky_scenes.png");
}

void WritePalettes(const std::wstring &folder)
{
    // Stands in for theme data as the host receives it, with six hex digits a colour in upper or
    // lower case. The dark half has accent_dark but no desktop_positive_dark, unlike the light
    // half, which sets desktop_positive_light.
    DisplayMap themed;
    themed[L"desktop_theme_id"] = L"desert_rose";
    themed[L"desktop_base_light"] = L"FBF3F0";
    themed[L"desktop_raised_light"] = L"fff8f5";
    themed[L"desktop_text_light"] = L"3a1f24";
    themed[L"desktop_highlight_light"] = L"b0485c";
    themed[L"desktop_positive_light"] = L"2f7d6b";
    themed[L"desktop_base_dark"] = L"1a1012";
    themed[L"desktop_raised_dark"] = L"2a1a1e";
    themed[L"desktop_text_dark"] = L"f5e6e8";
    themed[L"desktop_highlight_dark"] = L"e58a9b";
    themed[L"accent_dark"] = L"6fd3b8";
    struct Row {
        const wchar_t *name;
        HostPalette palette;
    };
    // The first two rows get an empty map and so show the palettes without theme data. The last
    // two resolve the same map once for light and once for dark.
    const Row rows[] = {{L"built-in light", ResolvePalette(false, {})},
                        {L"built-in dark", ResolvePalette(true, {})},
                        {L"themed light", ResolvePalette(false, themed)},
                        {L"themed dark", ResolvePalette(true, themed)}};
    constexpr int kSwatch = 64;
    // The name column takes 140 pixels and 14 swatches take 70 each, 1120 in total. A row is 104
    // high, its swatch 64 and the rest for the role name beneath.
    Canvas canvas(140 + 14 * (kSwatch + 6), 4 * (kSwatch + 40) + 20);
    canvas.Fill(RGB(0x80, 0x80, 0x80));
    // The order must match the colors array below, since both are read with the same index. A new
    // role needs an entry in both, and the count of 14 in the canvas width and in the loop has to
    // follow.
    const wchar_t *roleNames[] = {L"base", L"card", L"raised", L"text", L"text2", L"text3", L"highlight",
                                  L"on_hl", L"positive", L"wash", L"hairline", L"hair_str", L"hl_wash", L"pos_wash"};
    for (int r = 0; r < 4; ++r) {
        const HostPalette &p = rows[r].palette;
        const int y = 20 + r * (kSwatch + 40);
        Label(canvas.dc(), rows[r].name, 10, y + kSwatch / 2 - 8, RGB(0, 0, 0));
        // The first nine roles are plain COLORREF values and are made opaque here. The five from
        // index 9 on carry their own alpha, and the loop relies on that split when it puts a
        // raised swatch beneath them.
        const ArgbColor colors[] = {ArgbFromColorRef(p.base, 255),  ArgbFromColorRef(p.card, 255),
                                    ArgbFromColorRef(p.raised, 255), ArgbFromColorRef(p.text, 255),
                                    ArgbFromColorRef(p.text2, 255), ArgbFromColorRef(p.text3, 255),
                                    ArgbFromColorRef(p.highlight, 255), ArgbFromColorRef(p.on_highlight, 255),
                                    ArgbFromColorRef(p.positive, 255), p.wash, p.hairline, p.hairline_strong,
                                    p.highlight_wash, p.positive_wash};
        for (int i = 0; i < 14; ++i) {
            const int x = 140 + i * (kSwatch + 6);
            {
                Gdiplus::Graphics graphics(canvas.dc());
                graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
                // Tints are shown over the palette's raised surface, where
                // the flyout uses them.
                if (i >= 9)
                    FillRoundedRect(graphics, Gdiplus::RectF(float(x), float(y), kSwatch, kSwatch), 8,
                                    ArgbFromColorRef(p.raised, 255));
                FillRoundedRect(graphics, Gdiplus::RectF(float(x), float(y), kSwatch, kSwatch), 8, colors[i]);
            }
            Label(canvas.dc(), roleNames[i], x, y + kSwatch + 4, RGB(0, 0, 0), 11);
        }
    }
    canvas.Save(folder + L"\\palettes.png");
}

void WriteTrayIcons(const std::wstring &folder)
{
    struct State {
        const wchar_t *name;
        float progress;
        int minutes;
    };
    // The cases cover the ends of both ranges: an empty and a full ring, zero minutes, and -1 for
    // the state labelled as a dot in place of a number.
    const State states[] = {{L"0.727, 45 min", 0.727f, 45}, {L"0.99, 0 min", 0.99f, 0}, {L"0.4, dot", 0.4f, -1},
                            {L"empty ring, 12", 0.0f, 12},   {L"full, 5 min", 1.0f, 5}};
    const int sizes[] = {16, 24, 32, 64};
    constexpr int kZoom = 6;
    // A cell is 80 pixels high, enough for the largest icon of 64 and a space of 16, and the
    // smaller icons use the same step.
    const int cell = 64 * 1 + 16;
    Canvas canvas(150 + 5 * (16 * kZoom + 20), 2 * (4 * cell + 16 * kZoom + 40) + 20);
    canvas.Fill(RGB(0x80, 0x80, 0x80));
    for (int taskbar = 0; taskbar < 2; ++taskbar) {
        const bool light = taskbar == 1;
        const COLORREF background = light ? RGB(0xF3, 0xF3, 0xF3) : RGB(0x20, 0x20, 0x20);
        // A band is 4 * 80 + 16 * 6 + 30 = 446 pixels high and the step is 456, so the bands start
        // at 10 and 466 with 10 pixels of grey between them.
        const int top = 10 + taskbar * (4 * cell + 16 * kZoom + 40);
        const UniqueBrush brush(CreateSolidBrush(background));
        const RECT band{0, top, canvas.width(), top + 4 * cell + 16 * kZoom + 30};
        FillRect(canvas.dc(), &band, brush.get());
        const COLORREF ink = light ? RGB(0, 0, 0) : RGB(0xFF, 0xFF, 0xFF);
        Label(canvas.dc(), light ? L"light taskbar" : L"dark taskbar", 10, top + 4, ink);
        for (int s = 0; s < 4; ++s)
            Label(canvas.dc(), std::to_wstring(sizes[s]) + L" px", 10, top + 30 + s * cell, ink);
        Label(canvas.dc(), L"16 px x6", 10, top + 30 + 4 * cell, ink);
        for (int i = 0; i < 5; ++i) {
            const int x = 150 + i * (16 * kZoom + 20);
            Label(canvas.dc(), states[i].name, x, top + 4, ink, 11);
            for (int s = 0; s < 4; ++s) {
                // The icon is drawn anew for each size, progress, minute count and taskbar colour,
                // and is released at the end of the pass, after DrawIconEx has put it on the
                // canvas.
                const UniqueIcon icon = DrawTrayProgressIcon(sizes[s], states[i].progress, states[i].minutes, light);
                // As the shell draws it.
                DrawIconEx(canvas.dc(), x, top + 30 + s * cell, icon.get(), sizes[s], sizes[s], 0, nullptr,
                           DI_NORMAL);
            }
            const int zoomTop = top + 30 + 4 * cell;
            // Takes the 16 pixel icon back off the canvas, so the enlargement shows it already
            // blended with the taskbar colour. This has to come after the loop above, whose first
            // pass draws that icon at top + 30.
            const std::unique_ptr<Gdiplus::Bitmap> small(canvas.NewImageOf(x, top + 30, 16, 16));
            Gdiplus::Graphics graphics(canvas.dc());
            // Nearest neighbour turns each source pixel into a sharp 6 by 6 block. The half pixel
            // offset lines the blocks up with the target; without it the first row and column
            // would come out cut short.
            graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
            graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
            graphics.DrawImage(small.get(), x, zoomTop, 16 * kZoom, 16 * kZoom);
        }
    }
    canvas.Save(folder + L"\\tray_icons.png");
}

// Builds the data for one flyout picture. Times are offsets in minutes from now, so the same
// countdowns appear whenever the program runs. The ordinary case is 95 minutes into a 160 minute
// window, with 65 left.
DisplayMap FlyoutData(int64_t now, bool friday, bool dark)
{
    const auto at = [now](int64_t minutes) { return std::to_wstring(now + minutes * kMinuteMs); };
    DisplayMap data;
    data[L"user_city"] = L"Sarajevo";
    data[L"fajr_time_millis"] = at(-600);
    data[L"dhuhr_time_millis"] = at(-300);
    data[L"asr_time_millis"] = at(-95);
    data[L"maghrib_time_millis"] = at(65);
    data[L"isha_time_millis"] = at(160);
    data[L"hijri_date"] = L"5 Ramadan 1447";
    data[L"time_format_24h"] = L"0";
    // These entries overwrite some of the times set above, so they must come after them. Dhuhr
    // moves from 300 minutes ago to 42 minutes ahead, and the later prayers move back to stay in
    // order; Fajr keeps its place. The window is 192 minutes long, with 150 gone.
    if (friday) {
        data[L"dhuhr_display_name"] = L"Jummah";
        data[L"next_prayer_name"] = L"Jummah";
        data[L"dhuhr_time_millis"] = at(42);
        data[L"next_prayer_time_millis"] = at(42);
        data[L"window_start_time_millis"] = at(-150);
        data[L"current_prayer"] = L"";
        data[L"sky_scene"] = L"Dhuhr";
        data[L"asr_time_millis"] = at(240);
        data[L"maghrib_time_millis"] = at(400);
        data[L"isha_time_millis"] = at(500);
    } else {
        data[L"next_prayer_name"] = L"Maghrib";
        data[L"next_prayer_time_millis"] = at(65);
        data[L"window_start_time_millis"] = at(-95);
        data[L"current_prayer"] = L"Asr";
        data[L"sky_scene"] = L"Asr";
    }
    data[L"app_theme_mode"] = dark ? L"dark" : L"light";
    return data;
}

// Paints the flyout into a canvas of its size at the given DPI, adds the two buttons on top, saves
// the picture and prints the window's text beside the path so that the two can be compared.
void WriteFlyout(const std::wstring &path, const DisplayMap &data, int64_t now, UINT dpi)
{
    // One map supplies both the theme mode and any colours of its own, so a picture is switched
    // between light and dark by changing app_theme_mode in its data.
    const HostPalette palette =
        ResolvePalette(IsDarkMode(DisplayValue(data, display_map::kAppThemeMode), std::nullopt), data);
    const FlyoutFonts fonts = CreateFlyoutFonts(dpi);
    Canvas canvas(FlyoutPx(flyout::kWidthDip, dpi), FlyoutPx(flyout::kHeightDip, dpi));
    PaintFlyoutPicture(canvas.dc(), SIZE{canvas.width(), canvas.height()},
                       FlyoutPaintInput{data, now, palette, dpi, fonts});
    // The places depend on the fonts and the DPI, so both must be the ones the picture was painted
    // with, or the buttons would not fit the layout beneath them.
    const FlyoutButtonPlaces places = FlyoutButtonsFor(fonts, dpi);
    const auto button = [&](const RECT &place, int id, bool focus) {
        // The rectangle starts at 0, 0 and keeps only the size of the place. The viewport origin
        // set next carries the position.
        const RECT item{0, 0, place.right - place.left, place.bottom - place.top};
        // Buttons are child windows: their own origin.
        POINT previous{};
        // This call replaces the origin and does not add to it, so place is measured from the
        // corner of the canvas. The old origin is saved and put back after the button is painted.
        SetViewportOrgEx(canvas.dc(), place.left, place.top, &previous);
        PaintFlyoutButton(canvas.dc(), item, FlyoutButtonLook{id, false, focus}, palette, fonts, dpi);
        SetViewportOrgEx(canvas.dc(), previous.x, previous.y, nullptr);
    };
    button(places.quit, flyout::kQuitButtonId, false);
    // This button is drawn with the focus flag set and the other without, so one picture shows
    // both looks.
    button(places.open, flyout::kOpenButtonId, true);
    canvas.Save(path);
    std::wprintf(L"%ls: %ls\n", path.c_str(), FlyoutWindowText(data, now).c_str());
}

// A Friday at 12:10 UTC: Jummah 42 minutes away with the morning's window
// under way, and a Hijri date with an event coming.
constexpr int64_t kWidgetNow = 1741349400000;

// Same keys as FlyoutData with the Hijri fields and the next event added, but counted from the
// fixed kWidgetNow. The views must use that same instant as nowMs: the window then began 300
// minutes ago and has 42 left.
DisplayMap WidgetData(bool dark)
{
    const auto at = [](int64_t minutes) { return std::to_wstring(kWidgetNow + minutes * kMinuteMs); };
    DisplayMap data;
    data[L"next_prayer_name"] = L"Jummah";
    data[L"next_prayer_time_millis"] = at(42);
    data[L"window_start_time_millis"] = at(-300);
    data[L"sky_scene"] = L"Dhuhr";
    data[L"current_prayer"] = L"";
    data[L"fajr_time_millis"] = at(-390);
    data[L"dhuhr_display_name"] = L"Jummah";
    data[L"dhuhr_time_millis"] = at(42);
    data[L"asr_time_millis"] = at(240);
    data[L"maghrib_time_millis"] = at(390);
    data[L"isha_time_millis"] = at(480);
    data[L"hijri_date"] = L"7 Ramadan 1446";
    data[L"hijri_day"] = L"7";
    data[L"hijri_month_name"] = L"Ramadan";
    data[L"hijri_month_ar"] = L"\u0631\u0645\u0636\u0627\u0646";
    data[L"hijri_year"] = L"1446";
    data[L"next_event_title"] = L"Laylat al-Qadr";
    data[L"next_event_days"] = L"20";
    data[L"time_format_24h"] = L"0";
    data[L"app_theme_mode"] = dark ? L"dark" : L"light";
    return data;
}

// A desktop to put the widgets on: a dusk gradient with a few soft shapes.
void PaintWallpaper(HDC dc, int width, int height)
{
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::LinearGradientBrush sky(Gdiplus::PointF(0, 0), Gdiplus::PointF(float(width), float(height)),
                                     Gdiplus::Color(0xFF2B4C7E), Gdiplus::Color(0xFFD9A066));
    graphics.FillRectangle(&sky, 0, 0, width, height);
    const Gdiplus::SolidBrush hill(Gdiplus::Color(0xFF35503A));
    // Both hills reach past the edges of the sheet and are cut off there. This one spans -0.2 to
    // 0.7 of the width, and the light one, from 0.45 to 1.25, is drawn later and covers it where
    // they overlap.
    graphics.FillEllipse(&hill, -0.2f * width, 0.7f * height, 0.9f * width, 0.6f * height);
    const Gdiplus::SolidBrush lightHill(Gdiplus::Color(0xFFE8E2D0));
    graphics.FillEllipse(&lightHill, 0.45f * width, 0.62f * height, 0.8f * width, 0.7f * height);
}

// One row of the widget sheet. The backdrop flag ends up as glassActive in the view, except for
// layered widgets.
struct WidgetStyleRow {
    const wchar_t *name;
    WidgetStyle style;
    bool backdrop;
};

// Draws one widget at a place on the sheet as its window would show it:
// layered ones and glass over a backdrop blended by their alpha, the others
// copied as they are.
void DrawWidget(Canvas &sheet, int x, int y, std::string_view id, const WidgetView &view, UINT dpi)
{
    // The result is dereferenced at once, so id must be one that has a config.
    const WidgetConfig config = *WidgetConfigFor(id);
    const SIZE size = WidgetPixelSize(config, static_cast<int>(dpi));
    // The painters take lengths for 96 DPI and this factor: 1 at 96, 1.5 at 144 and 2 at 192.
    const float scale = static_cast<float>(dpi) / 96.0f;
    // This combination is painted through a device context and not a Graphics, so it gets a canvas
    // of its own, where its corner is at 0, 0, and is then copied to its place.
    if (id == kNextPrayerWidgetId && view.style == WidgetStyle::Sky) {
        Canvas canvas(size.cx, size.cy);
        PaintFloatingSky(canvas.dc(), size.cx, size.cy, static_cast<int>(dpi), view);
        BitBlt(sheet.dc(), x, y, size.cx, size.cy, canvas.dc(), 0, 0, SRCCOPY);
        return;
    }
    // If the surface cannot be made, the place on the sheet stays empty and the rest of the sheet
    // is still drawn.
    WidgetSurface surface(size.cx, size.cy);
    if (!surface.ok())
        return;
    if (id == kNextPrayerWidgetId)
        PaintFloatingCard(surface.graphics(), size.cx, size.cy, scale, view);
    else if (id == kPillWidgetId)
        PaintPill(surface.graphics(), size.cx, size.cy, scale, view);
    else if (id == kRingWidgetId)
        PaintRing(surface.graphics(), size.cx, size.cy, scale, view);
    else if (id == kHijriWidgetId)
        PaintHijri(surface.graphics(), size.cx, size.cy, scale, view);
    else
        PaintWallText(surface.graphics(), size.cx, size.cy, scale, view);
    // Drawing has to be finished before the surface is read, whether by BitBlt or straight from
    // its pixels below.
    surface.Flush();
    // SRCCOPY takes the colours as they are and pays no heed to alpha, which suits widgets that
    // fill their whole rectangle.
    if (!view.layered && !view.glassActive) {
        BitBlt(sheet.dc(), x, y, size.cx, size.cy, surface.dc(), 0, 0, SRCCOPY);
        return;
    }
    // The image wraps the surface's pixels without a copy and is destroyed before the surface. The
    // constructor wants a writable pointer, hence the const_cast, but the image is only read.
    // PARGB says the colours are already multiplied by their alpha; plain ARGB would multiply them
    // again and darken soft edges.
    Gdiplus::Bitmap image(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB,
                          reinterpret_cast<BYTE *>(const_cast<uint32_t *>(surface.pixels().data())));
    Gdiplus::Graphics graphics(sheet.dc());
    graphics.DrawImage(&image, x, y, size.cx, size.cy);
}

void WriteWidgets(const std::wstring &folder, bool dark, UINT dpi)
{
    const DisplayMap data = WidgetData(dark);
    const WidgetStyleRow rows[] = {{L"sky", WidgetStyle::Sky, false},
                                   {L"glass", WidgetStyle::Glass, false},
                                   {L"glass, backdrop", WidgetStyle::Glass, true},
                                   {L"solid", WidgetStyle::Solid, false}};
    const std::string_view styled[] = {kNextPrayerWidgetId, kRingWidgetId, kHijriWidgetId, kPillWidgetId};
    const int gap = FlyoutPx(24, dpi);
    const int labelWidth = FlyoutPx(150, dpi);
    const int rowHeight = FlyoutPx(176, dpi) + gap;
    const int wallRowHeight = FlyoutPx(200, dpi) + gap;
    // Adds up the widths in the same way as x advances in the loop below. A widget added to styled
    // therefore widens the sheet by itself, whereas a new style row also needs the 4 in
    // sheetHeight changed.
    int sheetWidth = labelWidth;
    for (const std::string_view id : styled)
        sheetWidth += WidgetPixelSize(*WidgetConfigFor(id), static_cast<int>(dpi)).cx + gap;
    const int sheetHeight = gap + 4 * rowHeight + 2 * wallRowHeight;
    Canvas sheet(sheetWidth, sheetHeight);
    PaintWallpaper(sheet.dc(), sheetWidth, sheetHeight);
    const int labelHeight = FlyoutPx(13, dpi);

    int y = gap;
    for (const WidgetStyleRow &row : rows) {
        Label(sheet.dc(), row.name, gap / 2, y, RGB(0xFF, 0xFF, 0xFF), labelHeight);
        int x = labelWidth;
        for (const std::string_view id : styled) {
            const WidgetConfig config = *WidgetConfigFor(id);
            WidgetView view{.data = data, .nowMs = kWidgetNow, .appsUseLightTheme = std::nullopt};
            view.style = row.style;
            // Layering is a property of the widget and not of the style. It decides in DrawWidget
            // whether the result is blended over the wallpaper or copied.
            view.layered = config.layered;
            // Backdrops never reach layered widgets.
            view.glassActive = row.backdrop && !config.layered;
            DrawWidget(sheet, x, y, id, view, dpi);
            x += WidgetPixelSize(config, static_cast<int>(dpi)).cx + gap;
        }
        y += rowHeight;
    }
    // The wall text has no style: light and dark text, and the backdrop
    // that shows while Alt is held over it.
    DisplayMap darkText = data;
    darkText[L"wall_text_dark"] = L"1";
    // The maps are held by pointer, so data and darkText must outlive this array, as they do
    // within this function.
    const struct {
        const wchar_t *name;
        const DisplayMap *map;
        bool altDown;
    } walls[] = {{L"wall text", &data, false}, {L"dark, Alt held", &darkText, true}};
    for (const auto &wall : walls) {
        Label(sheet.dc(), wall.name, gap / 2, y, RGB(0xFF, 0xFF, 0xFF), labelHeight);
        WidgetView view{.data = *wall.map, .nowMs = kWidgetNow, .appsUseLightTheme = std::nullopt};
        view.layered = true;
        view.altDown = wall.altDown;
        // An empty map shows what the wall text looks like before any data has come in. It is
        // drawn beside the filled one in both rows.
        const DisplayMap nothing;
        WidgetView empty{.data = nothing, .nowMs = kWidgetNow, .appsUseLightTheme = std::nullopt};
        empty.layered = true;
        // Dark text is for light wallpapers: it goes over the light hill.
        const int right = labelWidth + FlyoutPx(480, dpi);
        // The two views swap places from row to row: filled then empty in the first, empty then
        // filled in the second.
        DrawWidget(sheet, wall.altDown ? right : labelWidth, y, kWallTextWidgetId, view, dpi);
        DrawWidget(sheet, wall.altDown ? labelWidth : right, y, kWallTextWidgetId, empty, dpi);
        y += wallRowHeight;
    }
    // Theme and DPI are both part of the name, for example widgets_dark_144.png, so the six sheets
    // of one run do not overwrite each other.
    const std::wstring name =
        folder + L"\\widgets_" + (dark ? L"dark" : L"light") + L"_" + std::to_wstring(dpi) + L".png";
    sheet.Save(name);
    std::wprintf(L"%ls\n", name.c_str());
}

// The Hijri widget with the months whose names are hardest to draw: the ʿ
// of Shaʿban and Dhu al-Qaʿdah, and long names beside a two-digit day.
void WriteHijriMonths(const std::wstring &folder, UINT dpi)
{
    const struct {
        const wchar_t *day;
        const wchar_t *month;
        const wchar_t *arabic;
    } months[] = {{L"29", L"Sha\u02BFban", L"\u0634\u0639\u0628\u0627\u0646"},
                  {L"29", L"Jumada al-Akhirah", L"\u062C\u0645\u0627\u062F\u0649 \u0627\u0644\u0622\u062E\u0631\u0629"},
                  {L"11", L"Dhu al-Qa\u02BFdah", L"\u0630\u0648 \u0627\u0644\u0642\u0639\u062F\u0629"},
                  {L"30", L"Rabi al-Awwal", L"\u0631\u0628\u064A\u0639 \u0627\u0644\u0623\u0648\u0644"}};
    const SIZE size = WidgetPixelSize(*WidgetConfigFor(kHijriWidgetId), static_cast<int>(dpi));
    const int gap = FlyoutPx(16, dpi);
    // The rows follow the length of months, but the 2 stands for the two styles in the loop below
    // and has to change with that list. One more gap in each direction gives a margin on the far
    // sides.
    Canvas sheet(2 * (size.cx + gap) + gap, static_cast<int>(std::size(months)) * (size.cy + gap) + gap);
    PaintWallpaper(sheet.dc(), sheet.width(), sheet.height());
    int y = gap;
    for (const auto &month : months) {
        // A fresh map is made for each month and its Hijri fields are replaced, so nothing carries
        // over. The event title repeats the month name and is thus as hard to fit as the name
        // itself.
        DisplayMap data = WidgetData(false);
        data[L"hijri_day"] = month.day;
        data[L"hijri_month_name"] = month.month;
        data[L"hijri_month_ar"] = month.arabic;
        data[L"next_event_title"] = std::wstring(L"1 ") + month.month;
        data[L"next_event_days"] = L"1";
        int x = gap;
        for (const WidgetStyle style : {WidgetStyle::Sky, WidgetStyle::Solid}) {
            WidgetView view{.data = data, .nowMs = kWidgetNow, .appsUseLightTheme = std::nullopt};
            view.style = style;
            DrawWidget(sheet, x, y, kHijriWidgetId, view, dpi);
            x += size.cx + gap;
        }
        y += size.cy + gap;
    }
    const std::wstring name = folder + L"\\hijri_months_" + std::to_wstring(dpi) + L".png";
    sheet.Save(name);
    std::wprintf(L"%ls\n", name.c_str());
}

// The same Arabic drawn by GDI and by GDI+ (on a device context, on a
// bitmap, with and without the right-to-left flag, and through the kit), to
// compare their shaping and order.
void WriteArabicComparison(const std::wstring &folder)
{
    // The second string puts the digits of 1446 between Arabic letters. Digits run left to right
    // inside right-to-left text, so a mistake in the order shows up there and not in the first
    // string.
    const wchar_t *strings[] = {L"\u0627\u0644\u062C\u0645\u0639\u0629",
                                L"\u0634\u0639\u0628\u0627\u0646 \u0661\u0664\u0664\u0666 \u0647\u0640"};
    const wchar_t *faces[] = {ArabicFaceName(), L"Segoe UI"};
    const wchar_t *ways[] = {L"GDI DrawText", L"GDI+ on DC", L"GDI+ on bitmap", L"GDI+ bitmap RTL", L"kit"};
    constexpr int kCellW = 220;
    constexpr int kCellH = 48;
    constexpr int kEm = 26;
    Canvas canvas(140 + 4 * kCellW, 30 + 5 * kCellH);
    canvas.Fill(RGB(0xFF, 0xFF, 0xFF));
    for (int w = 0; w < 5; ++w)
        Label(canvas.dc(), ways[w], 8, 30 + w * kCellH + 16, RGB(0, 0, 0));
    for (int f = 0; f < 2; ++f) {
        for (int t = 0; t < 2; ++t) {
            // The four columns are the two strings in the first face, then the two in the second:
            // f = 1 and t = 0 gives x = 140 + 2 * 220 = 580.
            const int x = 140 + (f * 2 + t) * kCellW;
            Label(canvas.dc(), faces[f], x, 8, RGB(0, 0, 0), 11);
            const std::wstring text = strings[t];
            const int weight = f == 0 ? ArabicFontWeight() : FW_NORMAL;
            const UniqueFont gdiFont = CreateGdiFont(kEm, weight, faces[f]);
            DrawGdiText(canvas.dc(), text, RECT{x, 30, x + kCellW, 30 + kCellH}, gdiFont.get(), RGB(0, 0, 0),
                        DT_SINGLELINE);
            // GDI takes a numeric weight, but here GDI+ gets only regular or bold. A weight of 600
            // would thus be drawn as regular by GDI+.
            const INT style = weight >= FW_BOLD ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
            const KitFont font(faces[f], float(kEm), style);
            const Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));
            {
                // The block closes the Graphics before the BitBlt calls below use the same
                // context.
                Gdiplus::Graphics graphics(canvas.dc());
                graphics.DrawString(text.c_str(), INT(text.size()), font.get(),
                                    Gdiplus::PointF(float(x), float(30 + kCellH)), TypographicFormat(), &black);
            }
            for (int rtl = 0; rtl < 2; ++rtl) {
                WidgetSurface surface(kCellW, kCellH);
                // An opaque white ground matches the canvas, so the finished cell can be copied
                // over without blending.
                surface.graphics().Clear(Gdiplus::Color(0xFFFFFFFF));
                // This is a copy, so adding the right-to-left flag leaves the shared typographic
                // format alone. The flags it already has are kept by the OR, which makes direction
                // the only difference between the two rows.
                Gdiplus::StringFormat format(TypographicFormat());
                if (rtl)
                    format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsDirectionRightToLeft);
                surface.graphics().DrawString(text.c_str(), INT(text.size()), font.get(), Gdiplus::PointF(0, 0),
                                              &format, &black);
                surface.Flush();
                // Pass 0 lands in row 2 at y 126 and pass 1 in row 3 at y 174, in line with the
                // names in ways.
                BitBlt(canvas.dc(), x, 30 + (2 + rtl) * kCellH, kCellW, kCellH, surface.dc(), 0, 0, SRCCOPY);
            }
            WidgetSurface surface(kCellW, kCellH);
            surface.graphics().Clear(Gdiplus::Color(0xFFFFFFFF));
            DrawTrackedText(surface.graphics(), text, faces[f], float(kEm), style, 0xFF000000, 0, 0, TextAlign::Left,
                            0);
            surface.Flush();
            BitBlt(canvas.dc(), x, 30 + 4 * kCellH, kCellW, kCellH, surface.dc(), 0, 0, SRCCOPY);
        }
    }
    canvas.Save(folder + L"\\arabic_gdi_gdiplus.png");
}

} // namespace

// Returns 2 when the folder argument is missing and 1 when GDI+ cannot be started. The folder must
// already exist, as nothing here creates it.
int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: miqvera_paint_preview <folder>\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    // This comes before the first picture because the fonts, brushes and bitmaps of GDI+ cannot be
    // used until it has started.
    if (!EnsureGdiplus())
        return 1;
    std::wprintf(L"fonts: serif %ls, arabic %ls\n", SerifFaceName(), ArabicFaceName());
    WriteArabicComparison(folder);
    WriteSkies(folder);
    WritePalettes(folder);
    WriteTrayIcons(folder);
    // Rounds down to the whole minute and adds 17 seconds, so 12:34:50 becomes 12:34:17. The
    // seconds are then the same in each run, and so is any rounding that depends on them.
    const int64_t now = NowMillis() / kMinuteMs * kMinuteMs + 17000;
    WriteFlyout(folder + L"\\flyout_light_96.png", FlyoutData(now, false, false), now, 96);
    WriteFlyout(folder + L"\\flyout_dark_144.png", FlyoutData(now, false, true), now, 144);
    WriteFlyout(folder + L"\\flyout_jummah_dark_96.png", FlyoutData(now, true, true), now, 96);
    // An empty map shows the flyout as it is before any prayer data is there.
    WriteFlyout(folder + L"\\flyout_empty_96.png", DisplayMap{}, now, 96);
    DisplayMap themed = FlyoutData(now, false, false);
    themed[L"desktop_theme_id"] = L"desert_rose";
    themed[L"desktop_raised_light"] = L"fff5f2";
    themed[L"desktop_highlight_light"] = L"b0485c";
    themed[L"desktop_positive_light"] = L"2f7d6b";
    WriteFlyout(folder + L"\\flyout_themed_96.png", themed, now, 96);
    // The night's moon in the card, at 100 % and 200 %.
    DisplayMap night = FlyoutData(now, false, true);
    // Only the scene changes; the prayer names and times are still those of the afternoon data.
    night[L"sky_scene"] = L"Isha";
    WriteFlyout(folder + L"\\flyout_night_dark_96.png", night, now, 96);
    WriteFlyout(folder + L"\\flyout_night_dark_192.png", night, now, 192);
    // The same map is reused for the light picture, so this must stay after the two dark ones are
    // written.
    night[L"app_theme_mode"] = L"light";
    WriteFlyout(folder + L"\\flyout_night_light_192.png", night, now, 192);
    for (const UINT dpi : {96u, 144u, 192u}) {
        WriteHijriMonths(folder, dpi);
        WriteWidgets(folder, false, dpi);
        WriteWidgets(folder, true, dpi);
    }
    return 0;
}
