/*
 * Builds and shows the "Add to program" modal and resumes with the choice. The dialog has a
 * subtitle with a close button, a divider, and a scroll area of section headings with one
 * AddAssetOptionRow per option. Tapping a row calls settle with that option's key, while the close
 * button rejects the dialog. The coroutine then suspends on awaitAnswer until the dialog answers,
 * so the caller only gets a result after the user acts.
 */
#include "views/screens/live/parts/assets/add_asset_menu.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/assets/add_asset_option_row.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Upper bound on the dialog's width in pixels, applied before the content is laid out.
constexpr int kAddMenuMaxWidth = 540;

// One row of the menu: the glyph, the localized title and description, and the key that settle
// hands back to the caller.
struct AddOption {
    GlyphIcon::Kind icon;
    QString title;
    QString description;
    QString key;
};

// A heading, shown upper-cased, followed by its options in the order listed.
struct AddSection {
    QString title;
    std::vector<AddOption> options;
};

// Rebuilt on each call, so every string goes through AppLocalizations::copy at the moment the menu
// opens.
std::vector<AddSection> addSections()
{
    // The literals pass through QString::fromUtf8 because the second language's text is not ASCII
    // and must not be read as Latin-1.
    const auto copy = [](const char* english, const char* thai) {
        return AppLocalizations::copy(QString::fromUtf8(english), QString::fromUtf8(thai));
    };
    return {
        {copy("Sources", "แหล่งภาพ"),
         {{GlyphIcon::Kind::videocam, copy("Camera", "กล้อง"),
           copy("Pair a phone/tablet over Wi-Fi, or paste an RTSP / HLS / MP4 stream URL",
                "จับคู่มือถือ/แท็บเล็ตผ่าน Wi-Fi หรือวาง URL สตรีม RTSP / HLS / MP4"),
           QStringLiteral("camera")},
          {GlyphIcon::Kind::padGrid, copy("Layout", "เลย์เอาต์"),
           copy("How the sources tile: Single, PiP, Split, 2 / 3 Stack, Triple, Mosaic",
                "จัดวางหลายกล้อง: เดี่ยว · ซ้อน · แบ่งจอ · 2 / 3 แนวตั้ง · 3 ช่อง · โมเสก"),
           QStringLiteral("layout")}}},
        {copy("Graphics", "กราฟิก"),
         {{GlyphIcon::Kind::playScreen, copy("Image", "รูป"),
           copy("A logo or picture overlay — drag, pinch, place anywhere, toggle on/off",
                "โลโก้หรือรูปวางทับ — ลาก บีบ วางตรงไหนก็ได้ เปิด/ปิดได้"),
           QStringLiteral("image")},
          {GlyphIcon::Kind::note, copy("Text / Lower third", "ข้อความ / แถบชื่อ"),
           copy("A name + caption bar — 4 styles, accent color, live now-playing / up-next",
                "แถบชื่อ + คำบรรยาย — 4 สไตล์ เลือกสีเน้น ดึงเพลงที่เล่น/ถัดไปสด"),
           QStringLiteral("lt")},
          {GlyphIcon::Kind::gamepad, copy("Scoreboard", "สกอร์บอร์ด"),
           copy("Live two-team score — 5 styles, team logos + colors, match title",
                "คะแนนสดสองทีม — 5 สไตล์ โลโก้/สีทีม หัวข้อแมตช์"),
           QStringLiteral("score")},
          {GlyphIcon::Kind::liveTv, copy("Slate", "สเลท"),
           copy("A full-screen break card: Starting soon, Be right back, or custom text",
                "การ์ดคั่นเต็มจอ: กำลังจะเริ่ม · เดี๋ยวกลับมา · หรือพิมพ์ข้อความเอง"),
           QStringLiteral("slate")},
          {GlyphIcon::Kind::musicQueue, copy("Ticker", "แถบข่าว"),
           copy("A scrolling news-style headline strip along the bottom of the program",
                "แถบข่าววิ่งด้านล่างจอ พิมพ์ข้อความที่จะวิ่งได้"),
           QStringLiteral("ticker")}}},
    };
}

}  // namespace

QCoro::Task<std::optional<QString>> showAddAssetMenu(QWidget* context)
{
    auto* dialog = new ModalDialog(AppLocalizations::copy(QStringLiteral("Add to program"), QStringLiteral("เพิ่มลงจอ")));
    dialog->setObjectName(QStringLiteral("addAssetMenu"));
    dialog->setMaximumWidth(kAddMenuMaxWidth);
    // The subtitle takes the stretch factor 1, so it wraps and fills the row while the close
    // button keeps its own size, pinned to the top.
    auto* lead = new QHBoxLayout;
    auto* subtitle = new QLabel(AppLocalizations::copy(QStringLiteral("Pick a camera source or a graphic to put on air"),
                                                       QStringLiteral("เลือกกล้องหรือกราฟิกที่จะขึ้นจอออกอากาศ")),
                                dialog);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
    lead->addWidget(subtitle, 1);
    auto* close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("addAssetClose"));
    close->setIcon(GlyphIcon::icon(GlyphIcon::Kind::close));
    close->setAutoRaise(true);
    close->setToolTip(AppLocalizations::copy(QStringLiteral("Close"), QStringLiteral("ปิด")));
    // Closing goes through reject, so it never calls settle and no key is produced.
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    lead->addWidget(close, 0, Qt::AlignTop);
    dialog->content()->addLayout(lead);
    auto* divider = new QFrame(dialog);
    divider->setFrameShape(QFrame::HLine);
    dialog->content()->addWidget(divider);

    // widgetResizable makes the body follow the viewport's width, and with the horizontal bar off,
    // long descriptions wrap instead of scrolling sideways.
    auto* scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const AddSection& section : addSections()) {
        auto* heading = new QLabel(section.title.toUpper(), body);
        heading->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 11px; padding-top: 6px;")
                                   .arg(ViewStyle::css(ViewStyle::kGrey)));
        column->addWidget(heading);
        for (const AddOption& option : section.options) {
            // The key is copied into the lambda by value, so each row's callback keeps its own key
            // after the loop moves on.
            const QString key = option.key;
            auto* row = new AddAssetOptionRow(option.icon, option.title, option.description,
                                         [dialog, key]() { dialog->settle(key); }, body);
            // The object name carries the key, for example "addOption:score", which gives each row
            // a distinct name to look up.
            row->setObjectName(QStringLiteral("addOption:") + key);
            column->addWidget(row);
        }
    }
    scroll->setWidget(body);
    // The scroll area asks for the body's full height but never more than 420. A body wanting 300
    // px shows whole at 300, while one wanting 600 gets 420 and scrolls the rest.
    scroll->setMinimumHeight(std::min(420, body->sizeHint().height()));
    dialog->content()->addWidget(scroll);
    dialog->present(context);
    // The dialog must be presented before this await, otherwise no row could be tapped to answer
    // it.
    co_return co_await awaitAnswer<QString>(dialog);
}

}  // namespace vlm::app
