/*
 * Finds the matches on a board: lines of three or more of one colour, and crossings of lines whose
 * shape a special piece's pattern knows. GetCombines first asks AnyLine whether there is a line at
 * all, copies the board into packed colour codes, blanks pieces that are falling or being
 * destroyed, and passes the codes to ScanCells. Lines become entries of a reused pool named by
 * index, and CheckCellCombines merges, reduces and selects them before they turn back into pieces.
 * Scans share the pool and the scratch lists, so a returned reference holds only until the next
 * scan on the same manager.
 */
#include "match/combine_manager.h"

#include <algorithm>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <tuple>

#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "play/play_state.h"

namespace orv {

namespace {

// Shifting a 32-bit value by 32 is undefined, so n of 32 or more has its own case. lowBits(7) is
// 0x7F.
std::uint32_t lowBits(int n) { return n <= 0 ? 0u : (n >= 32 ? ~0u : (1u << n) - 1u); }

#if defined(__SSE2__)
// Bit i set when the squares at a+i, b+i and c+i hold one colour that may match (16 at once).
std::uint32_t sameThree(const std::int8_t* a, const std::int8_t* b, const std::int8_t* c) {
    // Sixteen bytes are read from each pointer however short the row is, so the buffer must reach
    // that far; lineStarts masks off the bits past the row.
    __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    __m128i same = _mm_and_si128(_mm_cmpeq_epi8(va, vb), _mm_cmpeq_epi8(va, vc));
    // Negative codes mean no usable piece, and three of them side by side can be equal too; this
    // keeps them from counting as a line.
    same = _mm_and_si128(same, _mm_cmpgt_epi8(va, _mm_set1_epi8(-1)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(same));
}
#else
std::uint32_t sameThree(const std::int8_t* a, const std::int8_t* b, const std::int8_t* c) {
    std::uint32_t m = 0;
    for (int i = 0; i < 16; ++i)
        if (a[i] >= 0 && a[i] == b[i] && a[i] == c[i]) m |= 1u << i;
    return m;
}
#endif

}  // namespace

// Per row, where lines of three start: across (bit = first column) and down (bit = column, the
// line starting in this row). True when there is any.
bool CombineManager::lineStarts(const MatchCells& m, std::uint32_t* across, std::uint32_t* down) {
    const int cols = m.cols, rows = m.rows;
    const std::int8_t* code = m.code.data();
    // The codes are packed without gaps, so a test near a row's end reads into the next row. With
    // 9 columns acrossMask is 0x7F, which keeps starts 0 to 6, since a line from column 7 would
    // leave the row; downMask is 0x1FF, which drops comparisons beyond column 8.
    const std::uint32_t acrossMask = lowBits(cols - 2), downMask = lowBits(cols);
    std::uint32_t any = 0;
    for (int r = 0; r < rows; ++r) {
        const std::int8_t* row = code + r * cols;
        across[r] = sameThree(row, row + 1, row + 2) & acrossMask;
        down[r] = r + 2 < rows ? sameThree(row, row + cols, row + 2 * cols) & downMask : 0;
        any |= across[r] | down[r];
    }
    return any != 0;
}

bool CombineManager::AnyLine(const MatchCells& m) {
    std::uint32_t across[MatchCells::kMaxSide], down[MatchCells::kMaxSide];
    return lineStarts(m, across, down);
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

// The test below 32 cells at a time, on processors that have AVX2 (chosen once, at start-up).
// Blocks may run past the last row into codes that make no line; the view has room for the last
// block's reads two rows down.
constexpr int kWidestStride = BoardCells::kMaxSide + BoardCells::kSpare;
static_assert((BoardCells::kMaxSide * kWidestStride - 1) / 32 * 32 + 32 + 2 * kWidestStride <=
                  static_cast<int>(std::tuple_size_v<decltype(BoardCells::line)>),
              "the cell view's line codes leave room for 32-cell reads two rows down");

// Compiled for AVX2 whatever the rest of the build targets, so it may only be called when
// kWideLines is true. Hits are gathered over the whole board without an early exit, and the result
// tells that a line exists but not where.
__attribute__((target("avx2"))) bool anyLineWide(const std::int8_t* line, std::size_t n, std::size_t s) {
    __m256i any = _mm256_setzero_si256();
    for (std::size_t i = 0; i < n; i += 32) {
        const std::int8_t* p = line + i;
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i right1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        const __m256i right2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
        const __m256i down1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + s));
        const __m256i down2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2 * s));
        const __m256i across = _mm256_and_si256(_mm256_cmpeq_epi8(c, right1), _mm256_cmpeq_epi8(c, right2));
        const __m256i down = _mm256_and_si256(_mm256_cmpeq_epi8(c, down1), _mm256_cmpeq_epi8(c, down2));
        any = _mm256_or_si256(any, _mm256_or_si256(across, down));
    }
    return _mm256_testz_si256(any, any) == 0;
}

// The processor data must be set up before it is asked, as this can run early in static
// initialisation. Until then the constant reads as false and AnyLine takes the narrow path, which
// gives the same answer.
const bool kWideLines = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

}  // namespace
#endif

bool CombineManager::AnyLine(const BoardCells& bc) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (kWideLines)
        return anyLineWide(bc.line.data(), static_cast<std::size_t>(bc.rows * bc.stride),
                           static_cast<std::size_t>(bc.stride));
#endif
    return AnyLineNarrow(bc);
}

bool CombineManager::AnyLineNarrow(const BoardCells& bc) {
    // n counts whole strides, spare cells included, so one flat loop covers the board; reads go up
    // to two strides beyond the block in hand.
    const int n = bc.rows * bc.stride;
    const std::int8_t* line = bc.line.data();
    const auto s = static_cast<std::size_t>(bc.stride);
#if defined(__SSE2__)
    // A line starts on a cell whose code equals the next two across or down: the codes of cells
    // without a colour (spare cells and those past the last row too) alternate, so no line runs
    // through them or past an edge.
    auto at = [&](std::size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i)); };
    __m128i any = _mm_setzero_si128();
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); i += 16) {
        const __m128i c = at(i);
        const __m128i across = _mm_and_si128(_mm_cmpeq_epi8(c, at(i + 1)), _mm_cmpeq_epi8(c, at(i + 2)));
        const __m128i down = _mm_and_si128(_mm_cmpeq_epi8(c, at(i + s)), _mm_cmpeq_epi8(c, at(i + 2 * s)));
        any = _mm_or_si128(any, _mm_or_si128(across, down));
    }
    return _mm_movemask_epi8(any) != 0;
#else
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        const std::int8_t c = line[i];
        if ((line[i + 1] == c && line[i + 2] == c) || (line[i + s] == c && line[i + 2 * s] == c)) return true;
    }
    return false;
#endif
}

CombineManager::CombineManager() {
    // Without patterns plain lines are still found, but every crossing is emptied by
    // mergeCombines.
    if (World* w = World::currentOrNull()) bonusItemCombiner = BonusItemCombiner::FromContent(w->resources());
}

CombineManager& CombineManager::Current() {
    // The play state holds its manager, made on first use, so callers share one pool and one set
    // of patterns. Without a play state each thread gets its own, which starts with the patterns
    // available when it was first asked for.
    if (PlayState* lm = PlayState::THIS) {
        if (!lm->combineManager) lm->combineManager = std::make_shared<CombineManager>();
        return *lm->combineManager;
    }
    thread_local CombineManager standalone;
    return standalone;
}

CombineManager::CombineManager(BonusItemCombiner combiner) : bonusItemCombiner(std::move(combiner)) {}

// Hands out the next pool entry, reset, as an index, which stays valid when the pool grows.
// Cleared entries keep their storage for later scans, and setting used_ back to 0 makes all
// earlier ids meaningless.
int CombineManager::newCellCombine() {
    if (used_ == static_cast<int>(pool_.size())) pool_.emplace_back();
    CellCombine& c = pool_[static_cast<std::size_t>(used_)];
    c.cells.clear();
    c.hCount = c.vCount = 0;
    c.color = -1;
    c.nextType = ItemsTypes::NONE;
    return used_++;
}

const std::vector<int>& CombineManager::ScanCells(const MatchCells& m) {
    maxCols = m.cols;
    maxRows = m.rows;
    used_ = 0;
    counted_.clear();
    std::uint32_t across[MatchCells::kMaxSide], down[MatchCells::kMaxSide];
    if (!lineStarts(m, across, down)) return counted_;

    // The lines come straight from the start masks, in the order the two passes meet them:
    // across row by row, then down column by column.
    const int cols = m.cols, rows = m.rows;
    found_.clear();
    // Maps each cell to the vertical line it lies in, -1 for none. Lines across are not entered,
    // so CheckCellCombines finds a crossing by walking a line across and looking up its cells
    // here.
    owner_.assign(static_cast<std::size_t>(cols * rows), -1);
    for (int r = 0; r < rows; ++r) {
        for (std::uint32_t rest = across[r]; rest;) {
            int start = __builtin_ctz(rest);
            // Neighbouring start bits belong to one line, and k of them make k + 2 cells. Equal
            // colours in columns 2 to 6 give starts 2, 3 and 4: the shifted mask is 0b111, its
            // inverse has 3 trailing zeros, so len is 5, and those three bits are then cleared.
            int len = __builtin_ctz(~(rest >> start)) + 2;
            rest &= ~(lowBits(len - 2) << start);
            int id = newCellCombine();
            CellCombine& cc = pool_[static_cast<std::size_t>(id)];
            for (int i = 0; i < len; ++i) cc.cells.push_back(r * cols + start + i);
            cc.hCount = len;
            cc.vCount = 1;
            cc.color = m.at(start, r);
            found_.push_back(id);
        }
    }
    std::uint32_t downAny = 0;
    for (int r = 0; r < rows; ++r) downAny |= down[r];
    for (std::uint32_t colsLeft = downAny; colsLeft; colsLeft &= colsLeft - 1) {
        const int c = __builtin_ctz(colsLeft);
        int r = 0;
        while (r < rows) {
            if (!((down[r] >> c) & 1u)) {
                ++r;
                continue;
            }
            int e = r;
            while (e < rows && ((down[e] >> c) & 1u)) ++e;
            int len = e - r + 2;
            int id = newCellCombine();
            CellCombine& cc = pool_[static_cast<std::size_t>(id)];
            for (int i = r; i < r + len; ++i) {
                cc.cells.push_back(i * cols + c);
                owner_[static_cast<std::size_t>(i * cols + c)] = id;
            }
            cc.hCount = 1;
            cc.vCount = len;
            cc.color = m.at(c, r);
            found_.push_back(id);
            // The line's last two rows carry no start bit, so going on from e cannot build the
            // same line twice.
            r = e;
        }
    }
    vChecking = true;
    return CheckCellCombines(found_, owner_, cols);
}

// Gives the same combines as ScanCells by comparing cell by cell instead of using start masks, so
// a change to the line rules has to be made in both.
const std::vector<int>& CombineManager::ScanCellsFull(const MatchCells& m) {
    maxCols = m.cols;
    maxRows = m.rows;
    used_ = 0;
    counted_.clear();
    return scanRuns(m);
}

// Both passes of the board scan at once. The pieces of a line join one combine, so a line is a
// combine of its run; only runs of three or more can take part in the result, and a shorter run
// is never the partner of a crossing, so only those are built. After the passes every piece
// belongs to its vertical line.
const std::vector<int>& CombineManager::scanRuns(const MatchCells& m) {
    const int cols = m.cols, rows = m.rows;
    found_.clear();
    owner_.assign(static_cast<std::size_t>(cols * rows), -1);

    vChecking = false;
    for (int r = 0; r < rows; ++r) {
        int c = 0;
        while (c < cols) {
            std::int8_t code = m.at(c, r);
            int e = c + 1;
            if (code >= 0)
                while (e < cols && m.at(e, r) == code) ++e;
            if (code >= 0 && e - c >= 3) {
                int id = newCellCombine();
                CellCombine& cc = pool_[static_cast<std::size_t>(id)];
                for (int i = c; i < e; ++i) cc.cells.push_back(r * cols + i);
                cc.hCount = e - c;
                cc.vCount = 1;
                cc.color = code;
                found_.push_back(id);
            }
            c = e;
        }
    }
    vChecking = true;
    for (int c = 0; c < cols; ++c) {
        int r = 0;
        while (r < rows) {
            std::int8_t code = m.at(c, r);
            int e = r + 1;
            if (code >= 0)
                while (e < rows && m.at(c, e) == code) ++e;
            if (code >= 0 && e - r >= 3) {
                int id = newCellCombine();
                CellCombine& cc = pool_[static_cast<std::size_t>(id)];
                for (int i = r; i < e; ++i) {
                    cc.cells.push_back(i * cols + c);
                    owner_[static_cast<std::size_t>(i * cols + c)] = id;
                }
                cc.hCount = 1;
                cc.vCount = e - r;
                cc.color = code;
                found_.push_back(id);
            }
            r = e;
        }
    }
    return CheckCellCombines(found_, owner_, cols);
}

// Joins lines c and d into a new entry and leaves their own entries as they are. The extents count
// the crossing piece once: 3 across with 4 down gives hCount 3 + 1 - 1 = 3 and vCount 1 + 4 - 1 =
// 4. Its cell is in the list twice, 7 entries for 6 pieces, which GetBonusCombine absorbs because
// it sets bits in a mask.
int CombineManager::mergeCombines(int c, int d, int boardCols) {
    int id = newCellCombine();
    CellCombine& m = pool_[static_cast<std::size_t>(id)];
    // These references are taken after newCellCombine, so growth of the pool cannot leave them
    // dangling.
    const CellCombine& cc = pool_[static_cast<std::size_t>(c)];
    const CellCombine& dc = pool_[static_cast<std::size_t>(d)];
    m.vCount = cc.vCount + dc.vCount - 1;
    m.hCount = cc.hCount + dc.hCount - 1;
    m.color = cc.color;
    m.cells.insert(m.cells.end(), cc.cells.begin(), cc.cells.end());
    m.cells.insert(m.cells.end(), dc.cells.begin(), dc.cells.end());
    m.nextType =
        bonusItemCombiner.GetBonusCombine(m.cells.data(), static_cast<int>(m.cells.size()), boardCols, scratch_);
    if (m.nextType == ItemsTypes::NONE) {
        // A crossing whose shape no pattern knows is left for a later scan.
        m.cells.clear();
        // With both counts at zero CheckCellCombines will not merge a further line into this
        // entry. Its id is still returned and listed, so readers have to expect a combine without
        // pieces, as GetCombinedItems does.
        m.hCount = m.vCount = 0;
    }
    return id;
}

// Keeps the largest group of pieces sharing a row (or a column); a tie goes to the group whose
// first piece comes first. Says whether more than two pieces are left.
bool CombineManager::reduceToLine(CellCombine& c, int boardCols) {
    // Groups by the row or column of each cell: on a board 9 wide, cell 21 is row 2, column 3. A
    // key is counted once, at its first appearance, and only a strictly larger count replaces the
    // best, which is how a tie stays with the earlier group.
    auto largestGroup = [&](bool byRow, std::vector<int>& out) {
        out.clear();
        int bestCount = 0, bestKey = -1;
        const std::size_t n = c.cells.size();
        for (std::size_t i = 0; i < n; ++i) {
            int key = byRow ? c.cells[i] / boardCols : c.cells[i] % boardCols;
            bool earlier = false;
            for (std::size_t j = 0; j < i && !earlier; ++j)
                earlier = (byRow ? c.cells[j] / boardCols : c.cells[j] % boardCols) == key;
            if (earlier) continue;
            int count = 0;
            for (std::size_t j = i; j < n; ++j)
                if ((byRow ? c.cells[j] / boardCols : c.cells[j] % boardCols) == key) ++count;
            if (count > bestCount) {
                bestCount = count;
                bestKey = key;
            }
        }
        for (int cell : c.cells)
            if ((byRow ? cell / boardCols : cell % boardCols) == bestKey) out.push_back(cell);
    };
    // The longer extent decides the direction. With equal extents the row is tried first, and the
    // column only when the row has fewer than three pieces.
    if (c.hCount > c.vCount) {
        largestGroup(true, lineScratch_);
    } else if (c.hCount < c.vCount) {
        largestGroup(false, lineScratch_);
    } else {
        largestGroup(true, lineScratch_);
        if (lineScratch_.size() < 3) largestGroup(false, lineScratch_);
    }
    c.cells.swap(lineScratch_);
    return c.cells.size() > 2;
}

// Takes the lines in found and the line of each cell in owner, and leaves in counted_ the ids to
// use. Crossings go first because a line that merged must not be counted again alone; the marks in
// merged_ carry that to the second loop. owner is rewritten on the way, so the caller cannot reuse
// it as it was.
const std::vector<int>& CombineManager::CheckCellCombines(std::vector<int>& found, std::vector<int>& owner,
                                                          int boardCols) {
    counted_.clear();
    prioritiseItem = ItemsTypes::NONE;
    merged_.assign(pool_.size() + found.size() * 2, 0);
    inCounted_.assign(merged_.size(), 0);
    auto isMerged = [&](int id) {
        return id < static_cast<int>(merged_.size()) && merged_[static_cast<std::size_t>(id)];
    };
    auto mark = [&](std::vector<char>& flags, int id) {
        if (id >= static_cast<int>(flags.size())) flags.resize(static_cast<std::size_t>(id) + 1, 0);
        flags[static_cast<std::size_t>(id)] = 1;
    };

    // Crossings: a line whose piece belongs to another line of three merges with it.
    if (found.size() >= 2) {
        for (int c : found) {
            for (std::size_t k = 0; k < pool_[static_cast<std::size_t>(c)].cells.size(); ++k) {
                int cell = pool_[static_cast<std::size_t>(c)].cells[k];
                int d = owner[static_cast<std::size_t>(cell)];
                if (d < 0 || d == c || isMerged(d) || isMerged(c)) continue;
                const CellCombine& dc = pool_[static_cast<std::size_t>(d)];
                if (dc.hCount > 2 || dc.vCount > 2) {
                    mark(merged_, d);
                    mark(merged_, c);
                    int m = mergeCombines(c, d, boardCols);
                    counted_.push_back(m);
                    mark(inCounted_, m);
                    // Both lines' cells now point to the merged entry. A second line down through
                    // the same row therefore meets m, with its combined counts, instead of the
                    // line across that is already used up. If no pattern knew m, its counts are
                    // zero and the second line is left to the loop below.
                    for (int x : pool_[static_cast<std::size_t>(c)].cells) owner[static_cast<std::size_t>(x)] = m;
                    for (int x : pool_[static_cast<std::size_t>(d)].cells) owner[static_cast<std::size_t>(x)] = m;
                    break;
                }
            }
        }
    }

    // Single lines.
    for (int c : found) {
        if (isMerged(c)) continue;
        if (c < static_cast<int>(inCounted_.size()) && inCounted_[static_cast<std::size_t>(c)]) continue;
        CellCombine& cc = pool_[static_cast<std::size_t>(c)];
        if (cc.cells.empty()) continue;
        cc.nextType =
            bonusItemCombiner.GetBonusCombine(cc.cells.data(), static_cast<int>(cc.cells.size()), boardCols, scratch_);
        if (cc.nextType != ItemsTypes::NONE) {
            // The pattern decides which pieces stay. GetBonusCombine sees a grid of six by six, so
            // of seven in a row that match a line pattern the first six are kept and the seventh
            // is left out.
            cc.cells = scratch_;
            counted_.push_back(c);
            mark(inCounted_, c);
            continue;
        }
        if (!(cc.hCount > 2 || cc.vCount >= 3)) continue;
        // For a line from a scan this removes nothing, as all its cells share one row or column.
        // Combines from CheckCombines can have other shapes, and there the pieces off the chosen
        // line are dropped.
        if (!reduceToLine(cc, boardCols)) break;  // the rest waits for the next scan
        counted_.push_back(c);
        mark(inCounted_, c);
    }
    return counted_;
}

}  // namespace orv

// ---- Over a board ----

namespace orv {

namespace {

// Whether a piece may join a match: it exists, takes part in colour matches, is neither falling
// nor being destroyed, and is neither a colour bomb nor an ingredient.
bool eligible(const Item* it) {
    return it && it->Combinable && !it->falling && !it->destroying && it->currentType != ItemsTypes::MULTICOLOR &&
           it->currentType != ItemsTypes::INGREDIENT;
}

Item* pieceAt(const FieldBoard& field, int index) {
    if (index < 0 || index >= static_cast<int>(field.squaresArray.size())) return nullptr;
    Square* sq = field.squaresArray[static_cast<std::size_t>(index)];
    return sq ? sq->Item() : nullptr;
}

int boardIndex(const Item& it, int cols) {
    const Square* sq = it.square.get();
    return sq ? sq->row * cols + sq->col : -1;
}

}  // namespace

void CombineManager::ReadCells(const FieldBoard& field, MatchCells& out) {
    const BoardCells& bc = field.cells();
    out.cols = bc.cols;
    out.rows = bc.rows;
    const int n = bc.cols * bc.rows;
    constexpr std::uint8_t need = PiecePresent | PieceMatchable;
    // The view's rows have spare cells after them; the scan's have none.
#if defined(__SSE2__)
    // A row at a time, sixteen cells at once (a row has at most sixteen; what is written past its
    // end is overwritten by the next row, or lies past the last one): the colour where a
    // matchable piece that is neither a colour bomb nor an ingredient lies, -1 elsewhere.
    const __m128i needV = _mm_set1_epi8(static_cast<char>(need));
    const __m128i bomb = _mm_set1_epi8(static_cast<char>(ItemsTypes::MULTICOLOR));
    const __m128i ingredient = _mm_set1_epi8(static_cast<char>(ItemsTypes::INGREDIENT));
    const __m128i none = _mm_set1_epi8(-1);
    for (int r = 0; r < bc.rows; ++r) {
        const auto from = static_cast<std::size_t>(bc.index(0, r));
        const auto to = static_cast<std::size_t>(out.index(0, r));
        __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bc.piece.data() + from));
        __m128i kind = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bc.kind.data() + from));
        __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bc.color.data() + from));
        __m128i ok = _mm_cmpeq_epi8(_mm_and_si128(piece, needV), needV);
        __m128i special = _mm_or_si128(_mm_cmpeq_epi8(kind, bomb), _mm_cmpeq_epi8(kind, ingredient));
        ok = _mm_andnot_si128(special, ok);
        __m128i code = _mm_or_si128(_mm_and_si128(ok, colour), _mm_andnot_si128(ok, none));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.code.data() + to), code);
    }
#else
    for (int r = 0; r < bc.rows; ++r)
        for (int c = 0; c < bc.cols; ++c) {
            const auto from = static_cast<std::size_t>(bc.index(c, r));
            const auto k = static_cast<ItemsTypes>(bc.kind[from]);
            bool ok = (bc.piece[from] & need) == need && k != ItemsTypes::MULTICOLOR && k != ItemsTypes::INGREDIENT;
            out.code[static_cast<std::size_t>(out.index(c, r))] = ok ? bc.color[from] : MatchCells::kNoPiece;
        }
#endif
    // Runs after the rows, because the store of the last one can write past cell n; it also gives
    // sameThree defined codes to read beyond the last row.
    for (int i = n; i < n + 16 && i < static_cast<int>(out.code.size()); ++i)
        out.code[static_cast<std::size_t>(i)] = MatchCells::kNoPiece;
}

// Turns cells back into pieces, skipping cells that have none. The extents are copied, not
// recounted, so hCount and vCount need not agree with the length of items.
void CombineManager::toItemCombine(const CellCombine& cc, const FieldBoard& field, Combine& out) const {
    out.items.clear();
    out.addingItem.reset();
    for (int cell : cc.cells)
        if (Item* it = pieceAt(field, cell)) out.items.emplace_back(it);
    if (!out.items.empty()) out.addingItem = out.items.back();
    out.hCount = cc.hCount;
    out.vCount = cc.vCount;
    out.color = cc.color;
    out.nextType = cc.nextType;
    out.latestItemPositionH = out.latestItemPositionV = {-1, -1};
}

const std::vector<Combine>& CombineManager::GetCombines(FieldBoard& field, ItemsTypes prioritise) {
    prioritiseItem = prioritise;
    if (!AnyLine(field.cells())) {
        result_.clear();
        return result_;
    }
    ReadCells(field, cells_);
    std::uint32_t across[MatchCells::kMaxSide], down[MatchCells::kMaxSide];
    if (!lineStarts(cells_, across, down)) {
        result_.clear();
        return result_;
    }
    // The view knows colours, kinds and the Combinable flag; whether a piece is falling or being
    // destroyed is read from the pieces on the lines it shows. Leaving a piece out never makes a
    // line, so only those squares can change the answer.
    const int cols = cells_.cols;
    auto check = [&](int index) {
        std::int8_t& code = cells_.code[static_cast<std::size_t>(index)];
        if (code < 0) return;
        const Item* it = pieceAt(field, index);
        // A blanked cell shortens or breaks its line: of four in a row, three remain a match when
        // the last one is falling, but none is left when the second one is.
        if (!eligible(it) || it->color() != code) code = MatchCells::kNoPiece;
    };
    for (int r = 0; r < cells_.rows; ++r) {
        for (std::uint32_t m = across[r]; m; m &= m - 1) {
            int c = __builtin_ctz(m);
            // Three cells per start cover longer lines too: five in a row have three starts, the
            // last of which reaches the fifth cell.
            for (int k = 0; k < 3; ++k) check(r * cols + c + k);
        }
        for (std::uint32_t m = down[r]; m; m &= m - 1) {
            int c = __builtin_ctz(m);
            for (int k = 0; k < 3; ++k) check((r + k) * cols + c);
        }
    }
    const std::vector<int>& ids = ScanCells(cells_);
    result_.resize(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        toItemCombine(pool_[static_cast<std::size_t>(ids[i])], field, result_[i]);
    return result_;
}

// Lists the pieces of each match as handles copied out of result_, so the lists outlast the next
// scan. With setNextItemType it also passes the match's nextType, NONE included, to one of its
// pieces.
std::vector<std::vector<Handle<Item>>> CombineManager::GetCombinedItems(FieldBoard& field, bool setNextItemType) {
    std::vector<std::vector<Handle<Item>>> out;
    const std::vector<Combine>& combines = GetCombines(field, ItemsTypes::NONE);
    PlayState* lm = PlayState::THIS;
    for (const Combine& c : combines) {
        if (c.items.empty()) continue;
        if (setNextItemType) {
            // The random pick is drawn for each non-empty match even when the dragged or switched
            // piece then replaces it.
            Item* chosen = c.items[static_cast<std::size_t>(Random::range(0, static_cast<int>(c.items.size())))].get();
            auto contains = [&](Item* it) {
                return it && std::any_of(c.items.begin(), c.items.end(),
                                         [&](const Handle<Item>& h) { return h.get() == it; });
            };
            Item* dragged = lm ? lm->lastDraggedItem.get() : nullptr;
            Item* switched = lm ? lm->lastSwitchedItem.get() : nullptr;
            // When a swap of red and blue matches both colours, the red match holds the dragged
            // red piece and picks it; the blue match does not, sees a different colour and picks
            // the switched blue piece. A match that holds neither keeps the random pick.
            if (contains(dragged)) {
                chosen = dragged;
            } else if (chosen && dragged && dragged->color() != chosen->color() && contains(switched)) {
                chosen = switched;
            }
            if (chosen) chosen->NextType(c.nextType);
        }
        out.push_back(c.items);
    }
    return out;
}

// Applies the crossing and line rules to combines made by the caller: their pieces become board
// cells, and d, which names the combine of each piece, fills the owner table. All pieces must lie
// on one board, and foundCombines must hold no null pointer.
std::vector<Combine> CombineManager::CheckCombines(std::map<Item*, Combine*>& d,
                                                   const std::vector<Combine*>& foundCombines) {
    std::vector<Combine> out;
    if (foundCombines.empty()) return out;
    // The board the pieces lie on gives the index space.
    const FieldBoard* field = nullptr;
    for (const Combine* c : foundCombines)
        for (const auto& h : c->items)
            if (Item* it = h.get(); it && it->square && it->square->field) field = it->square->field;
    if (!field) return out;
    const int cols = field->maxCols();
    used_ = 0;
    found_.clear();
    owner_.assign(static_cast<std::size_t>(cols * field->maxRows()), -1);
    std::map<const Combine*, int> ids;
    for (const Combine* c : foundCombines) {
        int id = newCellCombine();
        ids[c] = id;
        CellCombine& cc = pool_[static_cast<std::size_t>(id)];
        for (const auto& h : c->items)
            if (Item* it = h.get()) cc.cells.push_back(boardIndex(*it, cols));
        cc.cells.erase(std::remove(cc.cells.begin(), cc.cells.end(), -1), cc.cells.end());
        cc.hCount = c->hCount;
        cc.vCount = c->vCount;
        cc.color = c->color;
        found_.push_back(id);
    }
    for (const auto& [item, combine] : d) {
        auto it = ids.find(combine);
        int cell = item ? boardIndex(*item, cols) : -1;
        // Entries for a piece off the board, or for a combine that is not in foundCombines, are
        // ignored.
        if (it != ids.end() && cell >= 0) owner_[static_cast<std::size_t>(cell)] = it->second;
    }
    const std::vector<int>& counted = CheckCellCombines(found_, owner_, cols);
    out.resize(counted.size());
    for (std::size_t i = 0; i < counted.size(); ++i)
        toItemCombine(pool_[static_cast<std::size_t>(counted[i])], *field, out[i]);
    return out;
}

// Asks the patterns about a finished combine without changing it or its pieces. found receives the
// pieces the matched pattern covers, which can be fewer than the combine holds; it stays empty
// when the result is NONE.
ItemsTypes CombineManager::SetNextItemType(const Combine& combine, std::vector<Handle<Item>>& found) {
    found.clear();
    const FieldBoard* field = nullptr;
    std::vector<int> cells;
    for (const auto& h : combine.items)
        if (Item* it = h.get(); it && it->square && it->square->field) field = it->square->field;
    if (!field) return ItemsTypes::NONE;
    for (const auto& h : combine.items)
        if (Item* it = h.get(); it && boardIndex(*it, field->maxCols()) >= 0)
            cells.push_back(boardIndex(*it, field->maxCols()));
    ItemsTypes t =
        bonusItemCombiner.GetBonusCombine(cells.data(), static_cast<int>(cells.size()), field->maxCols(), scratch_);
    for (int cell : scratch_)
        if (Item* it = pieceAt(*field, cell)) found.emplace_back(it);
    return t;
}

}  // namespace orv
