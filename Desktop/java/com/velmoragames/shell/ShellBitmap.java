package com.velmoragames.shell;

import java.awt.AlphaComposite;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.Shape;
import java.awt.font.TextLayout;
import java.awt.geom.AffineTransform;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Renders text in bold into an RGBA bitmap for the library's system-font labels and hands the pixels back
 * through nativeInitBitmapDC, within the call.
 *
 * <p>The pixels are 4 bytes each in the order red, green, blue, alpha, with the colour multiplied
 * by alpha, rows from the top. Alignment: the low four bits give the horizontal placement
 * (1 left, 2 right, 3 centre), the next four the vertical one (1 top, 2 bottom, 3 centre).
 */
public final class ShellBitmap {
    public static final int ALIGN_H_LEFT = 1;
    public static final int ALIGN_H_RIGHT = 2;
    public static final int ALIGN_H_CENTER = 3;
    public static final int ALIGN_V_TOP = 1;
    public static final int ALIGN_V_BOTTOM = 2;
    public static final int ALIGN_V_CENTER = 3;

    private static final String DEFAULT_FONT = Font.SANS_SERIF;
    private static final String ELLIPSIS = "...";
    // A shadow is drawn in black at this opacity.
    private static final float SHADOW_ALPHA = 0.5f;

    private static final Map<String, Font> sLoadedFonts = new ConcurrentHashMap<>();

    static {
        // The launcher owns the only window; text is drawn off screen without a display connection.
        if (System.getProperty("java.awt.headless") == null) {
            System.setProperty("java.awt.headless", "true");
        }
    }

    private ShellBitmap() {}

    /**
     * JNI "([BLjava/lang/String;IFFFIIIZFFFZFFFF)V": renders the UTF-8 text in the font (a family
     * name, or the path of a font file) at the size, in the colour (components 0 to 1), placed by
     * the alignment in a bitmap of the given width and height (0 = as large as the text), with an
     * optional shadow (offset and blur in pixels) and stroke (colour and width in pixels); then
     * calls nativeInitBitmapDC with the pixels.
     */
    public static void createTextBitmapShadowStroke(byte[] text, String fontName, int fontSize, float red,
                                                    float green, float blue, int alignment, int width,
                                                    int height, boolean shadow, float shadowDX,
                                                    float shadowDY, float shadowBlur, boolean stroke,
                                                    float strokeRed, float strokeGreen, float strokeBlue,
                                                    float strokeSize) {
        String string = text == null ? "" : new String(text, StandardCharsets.UTF_8);
        if (string.isEmpty() && (width <= 0 || height <= 0)) {
            // Nothing to draw and no size asked: no bitmap, so the caller sees that none came.
            return;
        }
        Font font = findFont(fontName, fontSize);
        FontMetrics metrics = metricsOf(font);
        List<String> lines = wrap(string, metrics, width);

        int textWidth = 0;
        for (String line : lines) {
            textWidth = Math.max(textWidth, metrics.stringWidth(line));
        }
        int lineHeight = metrics.getHeight();
        int textHeight = lineHeight * lines.size();
        int margin = (int) Math.ceil((shadow ? Math.max(Math.abs(shadowDX), Math.abs(shadowDY)) + shadowBlur : 0)
                                     + (stroke ? strokeSize : 0));
        int bitmapWidth = width > 0 ? width : Math.max(1, textWidth + 2 * margin);
        int bitmapHeight = height > 0 ? height : Math.max(1, textHeight + 2 * margin);

        BufferedImage image = new BufferedImage(bitmapWidth, bitmapHeight, BufferedImage.TYPE_INT_ARGB_PRE);
        Graphics2D g = image.createGraphics();
        try {
            g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
            g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            g.setComposite(AlphaComposite.SrcOver);
            g.setFont(font);
            int top = verticalStart(alignment >> 4 & 0xF, bitmapHeight, textHeight);
            for (int i = 0; i < lines.size(); i++) {
                String line = lines.get(i);
                if (line.isEmpty()) {
                    continue;
                }
                float x = horizontalStart(alignment & 0xF, bitmapWidth, metrics.stringWidth(line));
                float y = top + i * lineHeight + metrics.getAscent();
                Shape outline = new TextLayout(line, font, g.getFontRenderContext())
                                    .getOutline(AffineTransform.getTranslateInstance(x, y));
                if (shadow) {
                    drawShadow(g, outline, shadowDX, shadowDY, shadowBlur);
                }
                if (stroke && strokeSize > 0) {
                    g.setColor(colour(strokeRed, strokeGreen, strokeBlue, 1.0f));
                    g.setStroke(new BasicStroke(strokeSize * 2, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
                    g.draw(outline);
                }
                g.setColor(colour(red, green, blue, 1.0f));
                g.fill(outline);
            }
        } finally {
            g.dispose();
        }
        nativeInitBitmapDC(bitmapWidth, bitmapHeight, rgbaBytes(image));
    }

    /** JNI "(I)I": the largest font size whose line fits in the height, in pixels (at least 1). */
    public static int getFontSizeAccordingHeight(int height) {
        int size = 1;
        while (size < 1000 && metricsOf(findFont(null, size + 1)).getHeight() <= height) {
            size++;
        }
        return size;
    }

    /**
     * JNI "(Ljava/lang/String;FF)Ljava/lang/String;": the text as it is when it fits the width at
     * that font size, else its longest beginning that fits with "..." appended.
     */
    public static String getStringWithEllipsis(String text, float width, float fontSize) {
        if (text == null || text.isEmpty()) {
            return "";
        }
        FontMetrics metrics = metricsOf(findFont(null, Math.max(1, Math.round(fontSize))));
        if (metrics.stringWidth(text) <= width) {
            return text;
        }
        int end = text.length();
        while (end > 0) {
            end = text.offsetByCodePoints(end, -1);
            String candidate = text.substring(0, end) + ELLIPSIS;
            if (metrics.stringWidth(candidate) <= width) {
                return candidate;
            }
        }
        return ELLIPSIS;
    }

    private static Font findFont(String fontName, int size) {
        float points = Math.max(1, size);
        if (fontName != null && !fontName.isEmpty() && new File(fontName).isFile()) {
            Font base = sLoadedFonts.computeIfAbsent(fontName, ShellBitmap::loadFontFile);
            if (base != null) {
                return base.deriveFont(Font.BOLD, points);
            }
        }
        String family = fontName == null || fontName.isEmpty() ? DEFAULT_FONT : fontName;
        return new Font(family, Font.BOLD, 1).deriveFont(points);
    }

    private static Font loadFontFile(String path) {
        try {
            return Font.createFont(Font.TRUETYPE_FONT, new File(path));
        } catch (FontFormatException | IOException e) {
            System.err.println("ShellBitmap: cannot load font " + path + ": " + e.getMessage());
            return new Font(DEFAULT_FONT, Font.PLAIN, 1);
        }
    }

    private static FontMetrics metricsOf(Font font) {
        BufferedImage scratch = new BufferedImage(1, 1, BufferedImage.TYPE_INT_ARGB_PRE);
        Graphics2D g = scratch.createGraphics();
        try {
            return g.getFontMetrics(font);
        } finally {
            g.dispose();
        }
    }

    // Breaks the text at its line breaks and, when the width is fixed, between words that would
    // run past it; a single word wider than the line stays whole.
    private static List<String> wrap(String text, FontMetrics metrics, int width) {
        List<String> lines = new ArrayList<>();
        for (String paragraph : text.split("\n", -1)) {
            if (width <= 0 || metrics.stringWidth(paragraph) <= width) {
                lines.add(paragraph);
                continue;
            }
            StringBuilder line = new StringBuilder();
            for (String word : paragraph.split(" ")) {
                String candidate = line.length() == 0 ? word : line + " " + word;
                if (line.length() > 0 && metrics.stringWidth(candidate) > width) {
                    lines.add(line.toString());
                    line.setLength(0);
                    line.append(word);
                } else {
                    line.setLength(0);
                    line.append(candidate);
                }
            }
            lines.add(line.toString());
        }
        return lines;
    }

    private static int verticalStart(int vertical, int bitmapHeight, int textHeight) {
        switch (vertical) {
        case ALIGN_V_BOTTOM:
            return bitmapHeight - textHeight;
        case ALIGN_V_CENTER:
            return (bitmapHeight - textHeight) / 2;
        default:
            return 0;
        }
    }

    private static float horizontalStart(int horizontal, int bitmapWidth, int lineWidth) {
        switch (horizontal) {
        case ALIGN_H_RIGHT:
            return bitmapWidth - lineWidth;
        case ALIGN_H_CENTER:
            return (bitmapWidth - lineWidth) / 2.0f;
        default:
            return 0;
        }
    }

    // A soft shadow: the outline drawn a few times with widening strokes and falling opacity.
    private static void drawShadow(Graphics2D g, Shape outline, float dx, float dy, float blur) {
        Shape moved = AffineTransform.getTranslateInstance(dx, dy).createTransformedShape(outline);
        int rings = Math.max(1, (int) Math.ceil(blur));
        for (int ring = rings; ring >= 1; ring--) {
            float alpha = SHADOW_ALPHA / rings;
            g.setColor(new Color(0, 0, 0, alpha));
            if (blur > 0) {
                g.setStroke(new BasicStroke(2.0f * ring * blur / rings, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
                g.draw(moved);
            }
            g.fill(moved);
        }
    }

    private static Color colour(float red, float green, float blue, float alpha) {
        return new Color(clamp(red), clamp(green), clamp(blue), clamp(alpha));
    }

    private static float clamp(float value) {
        return Math.max(0.0f, Math.min(1.0f, value));
    }

    private static byte[] rgbaBytes(BufferedImage image) {
        int width = image.getWidth();
        int height = image.getHeight();
        int[] argb = new int[width * height];
        image.getRaster().getDataElements(0, 0, width, height, argb);
        byte[] rgba = new byte[argb.length * 4];
        for (int i = 0; i < argb.length; i++) {
            int pixel = argb[i];
            rgba[i * 4] = (byte) (pixel >> 16);
            rgba[i * 4 + 1] = (byte) (pixel >> 8);
            rgba[i * 4 + 2] = (byte) pixel;
            rgba[i * 4 + 3] = (byte) (pixel >>> 24);
        }
        return rgba;
    }

    private static native void nativeInitBitmapDC(int width, int height, byte[] pixels);
}
