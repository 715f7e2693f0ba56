// Canvases, the seeded generator, noise and the shaded drawing primitives every picture uses.
#include "tools/assetgen/assetgen.h"
#include <algorithm>
#include <cmath>

// Supplies repeatable random numbers and noise, and draws shapes into canvases of palette indexes.
// Ellipses and polygons share one pattern: a walker finds the pixels whose centres lie inside and
// hands them to a callback that picks the colour. Inked shapes are painted twice, first a larger
// one in INK and then the shaded one on top, so the order of the two calls makes the rim. Index 0
// means nothing drawn, and blit, outlineShape and shrink depend on that. The random state lives in
// the caller's Rng, so the same seed and the same order of calls give the same picture.
uint32_t nextRandom(Rng& rng) {
    // xorshift32: small, fast and the same on every machine
    uint32_t x = rng.state ? rng.state : 0x9E3779B9u;
    // Zero would stay zero through these shifts, which is why a zero state is replaced first.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return rng.state = x;
}
// Keeps the top 24 bits, so the largest result is (2^24 - 1) / 2^24, just under 1.
double uniform(Rng& rng) { return (nextRandom(rng) >> 8) / double(1u << 24); }
double uniform(Rng& rng, double low, double high) { return low + (high - low) * uniform(rng); }
// With n of 0 or less the generator does not advance, whereas n = 1 also gives 0 but uses up a
// number and shifts all later draws.
int randomBelow(Rng& rng, int n) { return n <= 0 ? 0 : int(nextRandom(rng) % uint32_t(n)); }

// Hashes a grid point to a fixed value, so neighbouring noise cells agree on their shared corners
// without a stored table. Unsigned arithmetic wraps, which also makes negative coordinates valid.
static double latticeValue(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Divides by the largest 24-bit value, so unlike uniform this can return exactly 1.
    return ((h ^ (h >> 16)) & 0xFFFFFF) / double(0xFFFFFF);
}

double valueNoise(double x, double y, uint32_t seed) {
    // floor keeps the fraction in 0..1 for negative input too: -0.25 gives cell -1 and fraction
    // 0.75, where a plain cast would give cell 0.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    double tx = x - fx, ty = y - fy;
    // Eases the fraction so the slope is zero at grid points and no creases show along cell
    // borders; 0.25 becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = latticeValue(ix, iy, seed), b = latticeValue(ix + 1, iy, seed);
    const double c = latticeValue(ix, iy + 1, seed), d = latticeValue(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Adds finer and fainter layers of valueNoise, each with its own seed. Dividing by the summed
// weights keeps the result in 0..1; three octaves weigh 0.5 + 0.25 + 0.125 = 0.875. octaves must
// be at least 1, or the division is 0 / 0.
double fractalNoise(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(x, y, seed + uint32_t(o) * 101u) * amplitude;
        total += amplitude;
        // A factor slightly off 2 keeps the grid points of the layers from lining up.
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

Canvas makeCanvas(int width, int height, uint8_t fill) {
    Canvas c;
    c.width = width;
    c.height = height;
    // Widens before multiplying, so the pixel count is not computed in int.
    c.pixels.assign(size_t(width) * height, fill);
    return c;
}

// right and bottom are exclusive. Clipping happens in the loop bounds, so the pixels can be
// written directly, and an empty or inverted rectangle draws nothing.
void fillRect(Canvas& c, int left, int top, int right, int bottom, uint8_t v) {
    for (int y = std::max(top, 0); y < std::min(bottom, c.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, c.width); ++x) c.pixels[size_t(y) * c.width + x] = v;
}

// Calls plot(x, y, nx, ny) for every pixel centre inside the ellipse, n the position in -1..1.
template <typename Plot>
static void forEllipse(const Canvas& c, double cx, double cy, double rx, double ry, Plot plot) {
    // Also protects the divisions below; callers may pass a radius that has shrunk to zero or
    // less.
    if (rx <= 0 || ry <= 0) return;
    // The box is rounded outwards and cut to the canvas; the test inside the loop decides what
    // really belongs to the ellipse.
    const int top = std::max(0, int(std::floor(cy - ry))), bottom = std::min(c.height - 1, int(std::ceil(cy + ry)));
    const int left = std::max(0, int(std::floor(cx - rx))), right = std::min(c.width - 1, int(std::ceil(cx + rx)));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // Measures from the pixel centre: with cx = 10 and rx = 3, pixel 7 gives -0.83 and is
            // inside, pixel 6 gives -1.17 and is outside.
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny <= 1.0) plot(x, y, nx, ny);
        }
}

// Filling with 0 erases, which is how the ghost's halo gets its hole.
void fillEllipse(Canvas& c, double cx, double cy, double rx, double ry, uint8_t v) {
    forEllipse(c, cx, cy, rx, ry, [&](int x, int y, double, double) { putPixel(c, x, y, v); });
}

// Light comes from the upper left and a little from the front.
static double sphereLight(double nx, double ny) {
    // Treats the position as a point on a unit sphere and finds its height toward the viewer; the
    // max keeps rounding at the edge from putting a negative number under the root.
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
    const double lx = -0.45, ly = -0.6, lz = 0.66;
    const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    const double rim = std::pow(std::max(0.0, nx * nx + ny * ny), 4) * 0.25;   // dark edge rolls off the ball
    // The centre gets 0.12 + 0.95 * 0.66 = 0.75, while the lower right edge falls below 0 and is
    // clamped.
    return std::clamp(0.12 + 0.95 * diffuse - rim, 0.0, 1.0);
}

// Maps the light to low..high. The pixel's canvas position goes along because the dither pattern
// depends on it.
void shadeEllipse(Canvas& c, double cx, double cy, double rx, double ry, Ramp ramp, double low, double high) {
    forEllipse(c, cx, cy, rx, ry, [&](int x, int y, double nx, double ny) {
        putPixel(c, x, y, shadeDithered(ramp, low + (high - low) * sphereLight(nx, ny), x, y));
    });
}

void inkedEllipse(Canvas& c, double cx, double cy, double rx, double ry, Ramp ramp, double low, double high) {
    // Must come before the ball, which covers all but the outer pixel of this ink.
    fillEllipse(c, cx, cy, rx + 1, ry + 1, INK);
    shadeEllipse(c, cx, cy, rx, ry, ramp, low, high);
}

// Fills by scanline with the even-odd rule: winding direction does not matter, and an area the
// outline encloses twice stays empty.
template <typename Plot>
static void forPolygon(const Canvas& c, const std::vector<Vec>& pts, Plot plot) {
    if (pts.size() < 3) return;
    double minY = pts[0].y, maxY = pts[0].y;
    for (const Vec& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    std::vector<double> crossings;
    for (int y = std::max(0, int(std::floor(minY))); y <= std::min(c.height - 1, int(std::ceil(maxY))); ++y) {
        const double sy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vec a = pts[i], b = pts[(i + 1) % pts.size()];
            // One end counts when it lies exactly on the scanline and the other does not, so a
            // vertex shared by two edges is not counted twice where the outline passes through.
            // Horizontal edges fail both tests, which keeps the division below from being by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        // Pixels between each pair of crossings are plotted by centre: crossings at 2.2 and 5.7
        // fill pixels 2 to 5.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = std::max(0, int(std::ceil(crossings[i] - 0.5)));
                 x <= std::min(c.width - 1, int(std::floor(crossings[i + 1] - 0.5))); ++x)
                plot(x, y);
    }
}

void fillPolygon(Canvas& c, const std::vector<Vec>& points, uint8_t v) {
    forPolygon(c, points, [&](int x, int y) { putPixel(c, x, y, v); });
}

void shadePolygon(Canvas& c, const std::vector<Vec>& points, Ramp ramp, double low, double high) {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Vec& p : points)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    // At least 1, so a flat polygon cannot cause a division by zero.
    const double w = std::max(1.0, maxX - minX), h = std::max(1.0, maxY - minY);
    forPolygon(c, points, [&](int x, int y) {
        // About 1 at the upper left of the bounding box and 0 at the lower right; height counts
        // for more, so the upper right gets 0.65 and the lower left 0.35.
        const double along = 1.0 - (0.65 * (y - minY) / h + 0.35 * (x - minX) / w);
        putPixel(c, x, y, shadeDithered(ramp, low + (high - low) * along, x, y));
    });
}

// Moves each vertex away from the average of the vertices by the given distance. Edges move less
// than corners: growing a square by 1 shifts its sides by about 0.7.
static std::vector<Vec> grown(const std::vector<Vec>& points, double by) {
    Vec centre{0, 0};
    for (const Vec& p : points) centre.x += p.x / points.size(), centre.y += p.y / points.size();
    std::vector<Vec> out;
    for (const Vec& p : points) {
        // The lower limit avoids dividing by zero for a vertex that sits on the centre.
        const double dx = p.x - centre.x, dy = p.y - centre.y, d = std::max(0.001, std::hypot(dx, dy));
        out.push_back({p.x + dx / d * by, p.y + dy / d * by});
    }
    return out;
}

void inkedPolygon(Canvas& c, const std::vector<Vec>& points, Ramp ramp, double low, double high) {
    fillPolygon(c, grown(points, 1.0), INK);
    shadePolygon(c, points, ramp, low, high);
}

void drawLine(Canvas& c, double x0, double y0, double x1, double y1, double width, uint8_t v) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Two samples per pixel of length leave no gaps; a line of length 0 still gets one step and
    // draws a dot.
    const int steps = std::max(1, int(length * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        // Wide lines are stamped as discs, so their ends are round and reach half the width past
        // the end points.
        if (width <= 1.0) putPixel(c, int(std::floor(x)), int(std::floor(y)), v);
        else fillEllipse(c, x, y, width / 2, width / 2, v);
    }
}

// Shades by distance to the segment between the two joints, which gives round ends without extra
// drawing. If the joints coincide, the direction is zero and the limb becomes a ball.
void inkedLimb(Canvas& c, double x0, double y0, double x1, double y1, double radius, Ramp ramp, double low, double high) {
    const double length = std::max(0.001, std::hypot(x1 - x0, y1 - y0));
    const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
    // The first pass lays down ink one pixel wider, the second shades over it.
    for (int pass = 0; pass < 2; ++pass) {
        const double r = radius + (pass == 0 ? 1.0 : 0.0);
        // Not cut to the canvas; putPixel drops what falls outside.
        const int left = int(std::floor(std::min(x0, x1) - r)), right = int(std::ceil(std::max(x0, x1) + r));
        const int top = int(std::floor(std::min(y0, y1) - r)), bottom = int(std::ceil(std::max(y0, y1) + r));
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const double px = x + 0.5 - x0, py = y + 0.5 - y0;
                // Clamping to the segment makes pixels beyond an end measure from the joint
                // itself, which rounds the cap.
                const double along = std::clamp(px * ux + py * uy, 0.0, length);
                const double ax = px - along * ux, ay = py - along * uy;
                const double d = std::hypot(ax, ay);
                if (d > r) continue;
                if (pass == 0) { putPixel(c, x, y, INK); continue; }
                // across the bar: the normal's side facing the upper left is lit
                const double side = (ax * -0.6 + ay * -0.8) / r;
                // The axis gets 0.55, the edge facing the light 0.55 + 0.45 - 0.25 = 0.75, and the
                // opposite edge is clamped to 0.
                const double t = std::clamp(0.55 + 0.45 * side - 0.25 * (d / r) * (d / r), 0.0, 1.0);
                putPixel(c, x, y, shadeDithered(ramp, low + (high - low) * t, x, y));
            }
    }
}

void outlineShape(Canvas& c, uint8_t ink) {
    // Neighbours are read from a copy; otherwise fresh ink would count as shape and the rim would
    // spread across the canvas.
    const Canvas before = c;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            if (pixelAt(before, x, y) != 0) continue;
            // Only the four direct neighbours count, so diagonal corners stay open. Outside the
            // canvas reads as 0, so a shape touching the border has no rim there.
            if (pixelAt(before, x - 1, y) || pixelAt(before, x + 1, y) || pixelAt(before, x, y - 1) ||
                pixelAt(before, x, y + 1))
                c.pixels[size_t(y) * c.width + x] = ink;
        }
}

// May hang over any edge of dst, since putPixel clips.
void blit(Canvas& dst, const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx)
            if (const uint8_t v = src.pixels[size_t(sy) * src.width + sx]) putPixel(dst, x + sx, y + sy, v);
}

// Copies index 0 too, so empty source pixels erase what was there.
void blitOpaque(Canvas& dst, const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx) putPixel(dst, x + sx, y + sy, src.pixels[size_t(sy) * src.width + sx]);
}

// The result always has the size of r; parts of r outside the source come out as 0.
Canvas crop(const Canvas& c, const Rect& r) {
    Canvas out = makeCanvas(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels[size_t(y) * out.width + x] = pixelAt(c, r.left + x, r.top + y);
    return out;
}

Canvas mirrored(const Canvas& c) {
    Canvas out = makeCanvas(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) out.pixels[size_t(y) * c.width + x] = pixelAt(c, c.width - 1 - x, y);
    return out;
}

// Each factor x factor block becomes one pixel. Rows and columns left over by the integer division
// are dropped.
Canvas shrink(const Canvas& c, int factor) {
    Canvas out = makeCanvas(c.width / factor, c.height / factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Index 0 is never counted, so its count stays 0 and any drawn colour beats the
            // starting choice.
            int counts[256] = {};
            int drawn = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const uint8_t v = pixelAt(c, x * factor + dx, y * factor + dy);
                    if (v) ++counts[v], ++drawn;
                }
            // A block less than half drawn stays transparent: at factor 3, four drawn pixels of
            // nine are too few and five are enough.
            if (drawn * 2 < factor * factor) continue;
            // ink outlines stay: they keep the small picture readable
            int best = 0;
            for (int v = 1; v < 256; ++v)
                if (counts[v] > counts[best] || (v == INK && counts[v] * 3 >= drawn && counts[v] > 0)) best = v;
            out.pixels[size_t(y) * out.width + x] = uint8_t(best);
        }
    return out;
}

// Walks the target and looks up the source pixel by the inverse turn, so no holes appear. Positive
// angles turn clockwise on screen. The size stays the same, so corners that swing outside are
// lost.
Canvas rotated(const Canvas& c, double radians) {
    Canvas out = makeCanvas(c.width, c.height);
    const double cx = c.width / 2.0, cy = c.height / 2.0, cs = std::cos(radians), sn = std::sin(radians);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double sx = cs * dx + sn * dy + cx, sy = -sn * dx + cs * dy + cy;
            // floor sends -0.5 to -1, which is outside and reads as 0; a plain cast would repeat
            // column or row 0.
            out.pixels[size_t(y) * c.width + x] = pixelAt(c, int(std::floor(sx)), int(std::floor(sy)));
        }
    return out;
}

void drawEye(Canvas& c, double cx, double cy, double r, double lookX, double lookY, uint8_t iris) {
    fillEllipse(c, cx, cy, r + 1, r + 1, INK);
    shadeEllipse(c, cx, cy, r, r, RAMP_GREY, 0.7, 1.0);
    // The look shifts iris and pupil together by up to 0.4 of the radius: r = 4.2 and lookX = 0.6
    // move them about 1 pixel.
    const double ix = cx + lookX * r * 0.4, iy = cy + lookY * r * 0.4;
    fillEllipse(c, ix, iy, r * 0.62, r * 0.62, iris);
    fillEllipse(c, ix, iy, r * 0.34, r * 0.34, INK);
    // Drawn last and up to the left, so neither iris nor pupil covers the glint.
    putPixel(c, int(ix - r * 0.3), int(iy - r * 0.35), WHITE_INDEX);
}
