// The look and placement shared by the settings dialog and the About box.
#include "platform/gtk/gtk_dialog_layout.h"

#include <cmath>
#include <string>

#include "images/dib_decode.h"
#include "images/jpeg_decode.h"
#include "resources/find_resource.h"

namespace drellion {
namespace {

// Width of the panels' lowered bevel, in 96-dpi pixels.
constexpr int BevelWidth = 2;

// The dialogs' style: an 8-point sans font and controls as compact as the layout needs, with
// every pixel size given at 96 dpi (written @N@) and scaled like the layout.
constexpr const char* DialogCss = R"css(
.drellion-form, .drellion-form * {
    font-family: Tahoma, "DejaVu Sans Condensed", "DejaVu Sans", sans-serif;
    font-size: 8pt;
}
.drellion-form button {
    padding: 0 @4@;
    min-height: 0;
    min-width: 0;
}
.drellion-form checkbutton, .drellion-form radiobutton {
    padding: 0;
    min-height: 0;
}
.drellion-form check, .drellion-form radio {
    min-width: @13@;
    min-height: @13@;
    margin: 0 @4@ 0 0;
    padding: 0;
}
.drellion-form spinbutton, .drellion-form spinbutton entry {
    min-height: 0;
    min-width: 0;
    padding-top: 0;
    padding-bottom: 0;
}
.drellion-form spinbutton entry {
    padding-left: @3@;
    padding-right: @1@;
}
.drellion-form spinbutton button {
    min-height: 0;
    min-width: @9@;
    padding: 0 @2@;
}
.drellion-form scale {
    padding: 0 @5@;
    min-height: 0;
}
.drellion-form scale slider {
    min-width: @11@;
    min-height: @20@;
    margin: @-8@ 0;
    border-radius: @2@;
}
.drellion-form scale trough {
    min-height: @4@;
}
.drellion-form scale trough highlight {
    background-image: none;
    background-color: transparent;
    border-color: transparent;
    box-shadow: none;
}
.drellion-form scale marks mark indicator {
    min-height: @4@;
}
.drellion-form frame > label {
    padding: 0 @2@;
}
.drellion-form frame.drellion-bevel > border {
    border-style: solid;
    border-width: @1@;
    border-radius: 0;
    border-color: #a0a0a0 #ffffff #ffffff #a0a0a0;
}
.drellion-form frame.drellion-lowered > border {
    border-style: solid;
    border-width: @1@;
    border-radius: 0;
    border-color: #a0a0a0 #ffffff #ffffff #a0a0a0;
    box-shadow: inset @1@ @1@ #696969, inset @-1@ @-1@ #e3e3e3;
    padding: @1@;
}
)css";

// The style sheet with its @N@ sizes scaled by `scale`.
std::string ScaledCss(double scale) {
    std::string css;
    const std::string_view source = DialogCss;
    for (std::size_t at = 0; at < source.size();) {
        const std::size_t open = source.find('@', at);
        if (open == std::string_view::npos) {
            css += source.substr(at);
            break;
        }
        const std::size_t close = source.find('@', open + 1);
        css += source.substr(at, open - at);
        const int pixels = std::stoi(std::string(source.substr(open + 1, close - open - 1)));
        css += std::to_string(std::lround(pixels * scale)) + "px";
        at = close + 1;
    }
    return css;
}

// An RGB picture as a pixbuf of the same size.
GdkPixbuf* PixbufOf(const RgbPicture& picture) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, picture.Width, picture.Height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < picture.Height; ++y) {
        std::copy(picture.At(0, y), picture.At(0, y) + static_cast<std::size_t>(picture.Width) * 3,
                  pixels + static_cast<std::size_t>(y) * stride);
    }
    return pixbuf;
}

// The embedded picture `name` decoded, or an empty picture told to `report`.
RgbPicture LoadPicture(std::string_view name, std::string_view type,
                       const std::function<void(const std::string&)>& report) {
    try {
        const auto bytes = FindResource(name, type);
        return type == "JPEG" ? DecodeJpeg(bytes) : DecodeDib(bytes);
    } catch (const SaverError& error) {
        if (report) report(MessageText(MessageId::PictureUnreadable, {name, error.what()}));
        return {};
    }
}

}  // namespace

int FixedLayout::Px(int pixels) const {
    return static_cast<int>(std::lround(pixels * scale_));
}

GtkWidget* FixedLayout::Place(GtkWidget* widget, const LayoutRect& place) const {
    gtk_widget_set_size_request(widget, Px(place.Width), Px(place.Height));
    gtk_fixed_put(GTK_FIXED(fixed_), widget, Px(place.X), Px(place.Y));
    return widget;
}

void FixedLayout::Move(GtkWidget* widget, const LayoutRect& place) const {
    gtk_widget_set_size_request(widget, Px(place.Width), Px(place.Height));
    gtk_fixed_move(GTK_FIXED(fixed_), widget, Px(place.X), Px(place.Y));
}

TextSize FixedLayout::Measure(GtkWidget* label) const {
    PangoLayout* text = gtk_widget_create_pango_layout(label, gtk_label_get_text(GTK_LABEL(label)));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(text, &width, &height);
    g_object_unref(text);
    // Rounded up, so that scaling back to the display never gives less than the text needs.
    const auto design = [this](int pixels) { return static_cast<int>(std::ceil(pixels / scale_ - 1e-9)); };
    return {design(width), design(height)};
}

double DialogScale() {
    const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    return resolution > 0 ? resolution / 96.0 : 1.0;
}

void InstallDialogStyle(double scale) {
    GtkCssProvider* provider = gtk_css_provider_new();
    const std::string css = ScaledCss(scale);
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

GtkWidget* NewDialogWindow(GtkWidget*& fixed, int width, int height, double scale) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_style_context_add_class(gtk_widget_get_style_context(window), "drellion-form");
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
    fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), fixed);
    gtk_widget_set_size_request(fixed, static_cast<int>(std::lround(width * scale)),
                                static_cast<int>(std::lround(height * scale)));
    return window;
}

GtkWidget* NewPicturePanel(const FixedLayout& layout, std::string_view name, std::string_view type, int width,
                           int height, const std::function<void(const std::string&)>& report) {
    GtkWidget* panel = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(panel), GTK_SHADOW_IN);
    gtk_style_context_add_class(gtk_widget_get_style_context(panel), "drellion-lowered");
    const RgbPicture picture = LoadPicture(name, type, report);
    GtkWidget* image = gtk_image_new();
    const int innerWidth = layout.Px(width - 2 * BevelWidth);
    const int innerHeight = layout.Px(height - 2 * BevelWidth);
    if (picture.Width > 0 && innerWidth > 0 && innerHeight > 0) {
        GdkPixbuf* original = PixbufOf(picture);
        GdkPixbuf* stretched = gdk_pixbuf_scale_simple(original, innerWidth, innerHeight, GDK_INTERP_BILINEAR);
        gtk_image_set_from_pixbuf(GTK_IMAGE(image), stretched);
        g_object_unref(stretched);
        g_object_unref(original);
    }
    gtk_widget_set_size_request(image, innerWidth, innerHeight);
    gtk_container_add(GTK_CONTAINER(panel), image);
    return panel;
}

GtkWidget* NewBevel() {
    GtkWidget* bevel = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(bevel), GTK_SHADOW_IN);
    gtk_style_context_add_class(gtk_widget_get_style_context(bevel), "drellion-bevel");
    return bevel;
}

GtkWidget* NewLabel(bool centred) {
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), centred ? 0.5F : 0.0F);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0F);
    if (centred) gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    return label;
}

void SetWidgetCaption(GtkWidget* widget, const char* text) {
    if (GTK_IS_WINDOW(widget)) {
        gtk_window_set_title(GTK_WINDOW(widget), text);
    } else if (GTK_IS_LABEL(widget)) {
        gtk_label_set_text(GTK_LABEL(widget), text);
    } else if (GTK_IS_FRAME(widget)) {
        gtk_frame_set_label(GTK_FRAME(widget), *text ? text : nullptr);
    } else if (GTK_IS_BUTTON(widget)) {
        gtk_button_set_use_underline(GTK_BUTTON(widget), FALSE);
        gtk_button_set_label(GTK_BUTTON(widget), text);
    }
}

int VirtualKeyOf(const GdkEventKey* event) {
    constexpr int VkEscapeCode = 0x1B;
    if (event->keyval == GDK_KEY_Escape) return VkEscapeCode;
    const guint32 character = gdk_keyval_to_unicode(gdk_keyval_to_upper(event->keyval));
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) {
        return static_cast<int>(character);
    }
    return 0;  // a key the dialogs do not tell apart
}

}  // namespace drellion
