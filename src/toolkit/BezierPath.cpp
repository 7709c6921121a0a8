/*
 * Turns the data of one SVG path into a chain of cubic curves, samples those into points that
 * carry a running distance, and answers position queries on the samples. Load runs the whole
 * chain; LoadFromSVG and LoadFromSVGText fill only the control points, so ComputePathPoints must
 * follow before the queries see the new path. Both queries take a point index that the caller
 * keeps between calls, and search forward from it instead of from the start.
 */
#include "toolkit/BezierPath.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/LineRenderer.h"

namespace Nolvarine {

using engine::Vector3;

namespace {

// A sign is not a number character, so it ends the number before it: "10-5" reads as 10, then -5.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// A token of the path data as a plain decimal: optional blanks, an optional
// sign, digits with at most one point (the locale never matters).
std::optional<float> ParseDecimal(const std::string& token) {
    size_t b = 0, e = token.size();
    while (b < e && std::isspace(static_cast<unsigned char>(token[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(token[e - 1]))) --e;
    std::string s = token.substr(b, e - b);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = 0, points = 0;
    for (size_t j = i; j < s.size(); ++j) {
        if (s[j] == '.') ++points;
        else if (s[j] >= '0' && s[j] <= '9') ++digits;
        else return std::nullopt;
    }
    // A lone sign or point is refused, while "5." and ".5" both pass.
    if (digits == 0 || points > 1) return std::nullopt;
    // strtof follows the C locale's decimal point, which is "." in this program.
    return std::strtof(s.c_str(), nullptr);
}

// The character at the cursor whatever it is (a sign or a blank), then digits
// and points; then every separator after it.
std::optional<float> ReadNextValue(const std::string& text, size_t& cursor) {
    if (cursor >= text.size()) return std::nullopt;
    // The first character is taken unchecked because the loop below would stop at a leading sign;
    // ParseDecimal decides whether the token is valid.
    size_t start = cursor++;
    while (cursor < text.size() && IsNumberChar(text[cursor])) ++cursor;
    std::optional<float> v = ParseDecimal(text.substr(start, cursor - start));
    // Separators are skipped even after a bad token, so the next read starts on fresh text.
    while (cursor < text.size() &&
           (text[cursor] == ',' || text[cursor] == '\r' || text[cursor] == '\n' || text[cursor] == '\t' ||
            text[cursor] == ' '))
        ++cursor;
    return v;
}

float AngleDegrees(Vector3 a, Vector3 b) {
    float den = glm::length(a) * glm::length(b);
    // With an arm of almost no length the division would be meaningless, so the angle counts as 0.
    // The clamp below keeps rounding from pushing the cosine outside the range of acos.
    if (den < 1e-15f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

// Vectors of length 1e-5 or less become zero, so coinciding points get no direction instead of a
// division by zero.
Vector3 Normalized(Vector3 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vector3(0);
}

}  // namespace

void BezierPath::Awake() { Load(); }

void BezierPath::Load() {
    if (filename.empty()) return;
    // A path already measured is kept. Clear resets both values, after which Load reads the
    // resource again.
    if (_length != 0 && !_points.empty()) return;
    // Fetched before ComputePathPoints, which passes the samples on to it when it is not null.
    _lineRenderer = GetComponent<engine::LineRenderer>();
    LoadFromSVG(filename);
    ComputePathPoints();
}

void BezierPath::Clear() {
    _controlPoints.clear();
    _points.clear();
    _curveCount = 0;
    _length = 0;
}

void BezierPath::LoadFromSVG(const std::string& resourceName) {
    Clear();
    std::optional<std::string> text = engine::Resources::LoadText(resourceName);
    if (!text) {
        engine::Log::Warning("path file not found");
        return;
    }
    LoadFromSVGText(*text);
}

void BezierPath::LoadFromSVGText(const std::string& svg) {
    Clear();
    _currentPos = Vector3(0);
    // The closing quote is part of the search, so the name "a" does not match the id "ab". The id
    // has to be the first attribute, one space after the tag name.
    size_t at = svg.find("<path id=\"" + pathName + "\"");
    size_t d = at == std::string::npos ? at : svg.find(" d=", at);
    if (d == std::string::npos) {
        engine::Log::Warning("no path data found");
        return;
    }
    // Four characters are skipped: the blank, the d, the equals sign and the opening quote.
    ParseCommands(svg, d + 4);
    // Neighbouring curves share an end point, so n curves take 3n + 1 control points: 7 points
    // give (7 - 1) / 3 = 2 curves. An empty list gives -1 / 3, which truncates to 0.
    _curveCount = (static_cast<int>(_controlPoints.size()) - 1) / 3;
}

void BezierPath::StraightTo(Vector3 end) {
    // Stored as the cubic P, E, P, E: straight from P to E.
    if (_controlPoints.empty()) _controlPoints.push_back(_currentPos);
    // A copy, not a reference, since the pushes below may move the vector's storage.
    Vector3 p = _controlPoints.back();
    _controlPoints.push_back(end);
    _controlPoints.push_back(p);
    _controlPoints.push_back(end);
    _currentPos = end;
}

// Each command letter reads one set of arguments and appends to _controlPoints. The value reader
// also skips the separators after a number, so the cursor then stands on the next letter; a
// character that is not a handled command ends the reading.
void BezierPath::ParseCommands(const std::string& text, size_t cursor) {
    // One point: x, then y, with the y axis turned up; nullopt when a number is bad.
    auto readPoint = [&](bool relative) -> std::optional<Vector3> {
        std::optional<float> x = ReadNextValue(text, cursor);
        if (!x) return std::nullopt;
        std::optional<float> y = ReadNextValue(text, cursor);
        if (!y) return std::nullopt;
        Vector3 p = Vector3(*x, -*y, 0) * positionScale;
        return relative ? p + _currentPos : p;
    };
    auto readControls = [&](int count, bool relative) {
        std::optional<Vector3> end;
        for (int i = 0; i < count; ++i) {
            std::optional<Vector3> p = readPoint(relative);
            if (!p) continue;
            _controlPoints.push_back(*p);
            if (i == count - 1) end = p;
        }
        // The current point moves only after the whole group, so each relative control point is
        // measured from the start of the curve.
        if (end) _currentPos = *end;
    };
    while (cursor < text.size()) {
        char c = text[cursor++];
        switch (c) {
        case 'M': {
            if (auto p = readPoint(false)) {
                _controlPoints.push_back(*p);
                _currentPos = *p;
            }
            break;
        }
        case 'L':
        case 'l':
            if (auto p = readPoint(c == 'l')) StraightTo(*p);
            break;
        case 'H':
        case 'h':
            if (auto x = ReadNextValue(text, cursor)) {
                float v = *x * positionScale;
                // A horizontal line keeps the current y. Its x needs no sign change, unlike the y
                // values in readPoint.
                StraightTo(Vector3(c == 'h' ? _currentPos.x + v : v, _currentPos.y, _currentPos.z));
            }
            break;
        case 'C':
        case 'c':
            readControls(3, c == 'c');
            break;
        case 'S':
        case 's': {
            size_t n = _controlPoints.size();
            Vector3 reflected = _currentPos;
            // The first control point mirrors the previous one through the shared end point, which
            // keeps the join smooth: control (2, 1) and end (3, 0) give (4, -1).
            if (n >= 2) reflected = _controlPoints[n - 1] + (_controlPoints[n - 1] - _controlPoints[n - 2]);
            _controlPoints.push_back(reflected);
            readControls(2, c == 's');
            break;
        }
        default:
            return;  // the closing quote, or a command this reader does not follow
        }
    }
}

// Curve i uses control points 3i to 3i + 3, so curve 1 starts on point 3, where curve 0 ends. The
// caller must keep the index below _curveCount.
Vector3 BezierPath::Bezier(int curve, float t) const {
    const Vector3& p0 = _controlPoints[3 * curve];
    const Vector3& c1 = _controlPoints[3 * curve + 1];
    const Vector3& c2 = _controlPoints[3 * curve + 2];
    const Vector3& p1 = _controlPoints[3 * curve + 3];
    float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
}

// Appends only points strictly between t0 and t1, left half first, so they come out in path order.
// The caller adds both ends.
void BezierPath::Subdivide(int curve, float t0, float t1, std::vector<Vector3>& out, int depth) const {
    Vector3 a = Bezier(curve, t0), b = Bezier(curve, t1);
    // The squared length is compared, so the minimum of 0.01 means that pieces shorter than 0.1
    // are not split.
    Vector3 ab = a - b;
    // The depth bound keeps damaged numbers (NaN) from recursing forever.
    if (!(glm::dot(ab, ab) >= MINIMUM_SQR_DISTANCE) || depth > 24) return;
    float tm = (t0 + t1) * 0.5f;
    Vector3 m = Bezier(curve, tm);
    // A straight piece has an angle of 180 at its middle, giving 0 here and no split. With a limit
    // of 170, only an angle under 10 degrees splits the piece.
    if (180 - AngleDegrees(a - m, b - m) > limitAngle) {
        Subdivide(curve, t0, tm, out, depth + 1);
        out.push_back(m);
        Subdivide(curve, tm, t1, out, depth + 1);
    }
}

void BezierPath::ComputePathPoints() {
    _points.clear();
    _length = 0;
    std::vector<Vector3> all;
    for (int i = 0; i < _curveCount; ++i) {
        std::vector<Vector3> piece;
        piece.push_back(Bezier(i, 0));
        Subdivide(i, 0, 1, piece, 0);
        piece.push_back(Bezier(i, 1));
        // Later curves drop their first point, which repeats the end of the curve before. Two
        // curves without inner points thus give 2 + 1 = 3 points.
        all.insert(all.end(), piece.begin() + (i == 0 ? 0 : 1), piece.end());
    }
    for (size_t i = 0; i < all.size(); ++i) {
        Point p;
        p.pos = all[i];
        if (i > 0) p.dist = _points.back().dist + glm::length(all[i] - all[i - 1]);
        if (i + 1 < all.size()) p.dir = Normalized(all[i + 1] - all[i]);
        else if (i > 0) p.dir = _points.back().dir;
        _points.push_back(p);
    }
    if (!_points.empty()) _length = _points.back().dist;
    if (_lineRenderer) _lineRenderer->SetPositions(all);
}

bool BezierPath::GetPosAndDir(float& distance, int& pointIndex, Vector3& position, Vector3& direction) const {
    int count = static_cast<int>(_points.size());
    if (count < 2) return false;
    if (pointIndex < 0) pointIndex = 0;
    // On a path of length 10, a distance of 12 becomes 2 and the search restarts at the first
    // point. The caller's own variable is changed, so it can keep adding to it.
    if (distance > _length) {
        distance -= _length;
        pointIndex = 0;
    }
    // The last segment carries anything beyond the end (a distance of more than twice the length).
    pointIndex = std::min(pointIndex, count - 2);
    while (pointIndex < count - 2 && _points[pointIndex + 1].dist < distance) ++pointIndex;
    // The index only moves forward, so a caller that reduces the distance must reset it. For a
    // segment from 4 to 6 and a distance of 5, along is 1 and u is 0.5.
    const Point& p = _points[pointIndex];
    const Point& q = _points[pointIndex + 1];
    float along = distance - p.dist;
    float span = q.dist - p.dist;
    float u = span > 0 ? along / span : 0;
    position = transform()->TransformPoint(p.pos + p.dir * along);
    // Only the rotation is applied, so the object's scale does not stretch the direction. The
    // blend is not normalized and can be shorter than 1 at a bend.
    direction = transform()->rotation() * (p.dir * (1 - u) + q.dir * u);
    return true;
}

bool BezierPath::GetPosDirDist(Vector3 refPosition, int& pointIndex, Vector3& pathPosition, Vector3& pathDirection,
                               float& pathDistance) const {
    int count = static_cast<int>(_points.size());
    if (count < 2) return false;
    if (pointIndex < 0) pointIndex = 0;
    pointIndex = std::min(pointIndex, count - 2);
    // -1 before the segment, 1 beyond it, 0 along it.
    auto side = [&](const Point& s, float length, float& d) {
        d = glm::dot(s.dir, refPosition - s.pos);
        return d < 0 ? -1 : (d > length ? 1 : 0);
    };
    bool found = false;
    while (!found && pointIndex < count - 2) {
        const Point& p = _points[pointIndex];
        const Point& q = _points[pointIndex + 1];
        const Point& r = _points[pointIndex + 2];
        float d = 0, dq = 0;
        int a = side(p, q.dist - p.dist, d);
        int b = side(q, r.dist - q.dist, dq);
        // Past this segment and not before the next one: step on. The caller's index advances too
        // and is where its next search begins.
        if (a == 1 && b != -1) {
            ++pointIndex;
            continue;
        }
        found = true;
        // Either the position lies in the gap outside a corner, past p's segment but before q's,
        // or it lies alongside both segments. Both cases settle on the corner itself with the
        // average direction.
        if (a == 1 || (a == 0 && b == 0)) {
            pathPosition = q.pos;
            pathDirection = (p.dir + q.dir) * 0.5f;
        } else if (a == -1) {
            pathPosition = p.pos;
            pathDirection = p.dir;
        } else {
            float span = q.dist - p.dist;
            float u = span > 0 ? d / span : 0;
            pathPosition = p.pos + p.dir * d;
            pathDirection = p.dir * (1 - u) + q.dir * u;
        }
    }
    if (!found) {
        // On the last segment the position is projected onto the segment's line without limiting
        // it to the ends.
        const Point& s = _points[count - 2];
        pathPosition = s.pos + s.dir * glm::dot(s.dir, refPosition - s.pos);
        pathDirection = s.dir;
    }
    // This is the straight gap between the position and the path, not a distance along the path.
    pathDistance = glm::length(refPosition - pathPosition);
    return true;
}

}  // namespace Nolvarine
