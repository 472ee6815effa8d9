/*
 * Supplies the made-up personal details for the demo: names, birthplaces, identity numbers, phone
 * numbers, addresses and ethnic groups. The helpers take the caller's generator by reference and
 * advance its single state, so a value depends on the seed and on the draws made before it.
 * Adding, removing or reordering a call therefore changes what later calls return. The name pool
 * is filled first, at the cost of many draws, and afterwards a name costs one draw.
 */
#pragma once
// Word pools and a seeded random source for the demonstration school. Texts are
// UTF-8 so that they can be bound to statements without conversion.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace mkdb::demo {

// splitmix64: small, fast and the same on every platform and compiler.
class Rng {
public:
  // Unsigned arithmetic wraps modulo 2^64, so any seed is valid, and the added constant keeps seed
  // 0 from starting at state 0.
  explicit Rng(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  // The state moves by an odd constant and so visits all 2^64 values before repeating; the shifts
  // and multiplications scramble only the returned copy.
  quint64 next() {
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= result < n (n > 0).
  int below(int n) { return int((next() >> 11) % quint64(n)); }
  // Needs lo <= hi and a span that fits an int; lo == hi still uses up a draw.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); } // inclusive
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53, so the
  // result can be 0 but never 1.
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  bool chance(double p) { return unit() < p; }
  // Box-Muller transform giving mean 0 and deviation 1; its sine partner is dropped, so a call
  // costs two draws and needs no saved state.
  double normal() {
    // Subtracting from 1 moves the range to above 0 and up to 1, which keeps the logarithm finite.
    const double u1 = 1.0 - unit(), u2 = unit();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }
  // The list must not be empty, and the reference returned is valid only as long as the list is
  // unchanged.
  template <typename T> const T &pick(const std::vector<T> &v) {
    return v[size_t(below(int(v.size())))];
  }
  const char *pick(std::initializer_list<const char *> v) {
    return v.begin()[below(int(v.size()))];
  }
  // An index chosen by weight.
  int weighted(std::initializer_list<int> weights) {
    int total = 0;
    for (int w : weights)
      total += w;
    // With weights 1, 3, 2 the total is 6; a draw of 4 drops to 3, then to 0, which is below 2, so
    // index 2 is returned.
    int r = below(total), idx = 0;
    for (int w : weights) {
      if (r < w)
        return idx;
      r -= w;
      ++idx;
    }
    return idx - 1;
  }
  // Both ends can be returned, so equal dates give that date; `to` must not be earlier than
  // `from`.
  QDate dateBetween(const QDate &from, const QDate &to) {
    return from.addDays(below(int(from.daysTo(to)) + 1));
  }

private:
  quint64 m_state;
};

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline QByteArray
fmt(const char *format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  const int len = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // vsnprintf returns the length the full text would have had, so it is capped at the 511 bytes
  // that fit before the terminator.
  return QByteArray(buf, qMin(len, int(sizeof buf) - 1));
}

inline const std::vector<const char *> &surnames() {
  static const std::vector<const char *> v = {
      "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
      "郭", "何", "林", "高", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
      "彭", "曾", "肖", "田", "董", "潘", "袁", "蔡", "蒋", "余", "于", "杜", "叶", "程", "魏",
      "苏", "吕", "丁", "任", "卢", "姚", "沈", "钟", "姜", "崔", "谭", "陆", "范", "汪", "廖",
      "石", "金", "贾", "夏", "方", "邹", "熊", "孟", "秦", "邱", "江", "尹", "薛", "段", "雷",
      "龙", "史", "陶", "贺", "毛", "顾", "龚", "邵", "万", "钱", "戴", "严", "莫", "孔", "欧阳"};
  return v;
}
// Picks are uniform over entries, so a character listed twice comes up twice as often.
inline const std::vector<const char *> &maleChars() {
  static const std::vector<const char *> v = {
      "伟", "强", "磊", "军", "洋", "勇", "杰", "涛", "明", "超", "浩", "宇", "轩", "博", "然",
      "俊", "峰", "鹏", "辉", "健", "翔", "凯", "昊", "晨", "毅", "哲", "睿", "泽", "航", "鑫",
      "斌", "锋", "亮", "宏", "文", "志", "建", "国", "华", "海", "天", "子", "一", "思", "家",
      "嘉", "梓", "奕", "宸", "铭", "成", "之", "俊", "嘉", "佑", "煜", "晟", "诚", "远", "弘"};
  return v;
}
inline const std::vector<const char *> &femaleChars() {
  static const std::vector<const char *> v = {
      "芳", "娜", "敏", "静", "丽", "艳", "娟", "霞", "玲", "婷", "雪", "慧", "颖", "琳", "欣",
      "怡", "佳", "悦", "梦", "雨", "萱", "涵", "琪", "晗", "妍", "诗", "若", "馨", "瑶", "彤",
      "倩", "蕾", "晶", "洁", "露", "月", "雅", "楠", "璐", "曦", "可", "欣", "依", "语", "紫",
      "思", "梓", "一", "嘉", "子", "晓", "雯", "琦", "蓉", "莉", "菲", "宁", "岚", "清", "文"};
  return v;
}

// Precomputed full names, so that a large demo does not assemble each one.
struct NamePool {
  std::vector<QByteArray> male, female;
  // Male and female names are drawn alternately from the same generator, so changing the size also
  // changes everything drawn afterwards. The size must be positive for pick to work.
  explicit NamePool(Rng &rng, int size = 4096) {
    male.reserve(size_t(size));
    female.reserve(size_t(size));
    for (int k = 0; k < size; ++k) {
      male.push_back(make(rng, maleChars()));
      female.push_back(make(rng, femaleChars()));
    }
  }
  const QByteArray &pick(Rng &rng, bool isMale) const {
    return isMale ? male[size_t(rng.below(int(male.size())))]
                  : female[size_t(rng.below(int(female.size())))];
  }

private:
  static QByteArray make(Rng &rng, const std::vector<const char *> &chars) {
    QByteArray n = rng.pick(surnames());
    n += rng.pick(chars);
    // About 70% of names get a second given character, drawn independently, so it may equal the
    // first.
    if (rng.chance(0.7))
      n += rng.pick(chars);
    return n;
  }
};

// A place of birth and its area code for identity numbers.
struct Place {
  const char *name;
  const char *region;
};
// Hangzhou fills three of the 18 entries under different codes, so a uniform pick gives it one
// time in six.
inline const std::vector<Place> &places() {
  static const std::vector<Place> v = {
      {"浙江杭州", "330106"}, {"浙江杭州", "330105"}, {"浙江杭州", "330110"},
      {"浙江宁波", "330203"}, {"浙江温州", "330302"}, {"浙江绍兴", "330602"},
      {"浙江湖州", "330502"}, {"浙江嘉兴", "330402"}, {"浙江金华", "330702"},
      {"浙江台州", "331002"}, {"浙江衢州", "330802"}, {"安徽安庆", "340802"},
      {"江西上饶", "361102"}, {"江苏苏州", "320505"}, {"河南信阳", "411502"},
      {"湖北黄冈", "421102"}, {"四川南充", "511302"}, {"福建福州", "350102"}};
  return v;
}

inline QByteArray identityNumber(Rng &rng, const Place &p, const QDate &birth, bool male) {
  const int high = rng.between(0, 99) * 10;
  // The last digit is odd for males and even for females: high 120 with a draw of 2 gives 125 for
  // a male, 124 for a female. The largest value is 999, so three digits suffice.
  const int seq = high + rng.between(0, 4) * 2 + (male ? 1 : 0);
  QByteArray id = p.region;
  id += fmt("%04d%02d%02d%03d", birth.year(), birth.month(), birth.day(), seq);
  static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  // The loop relies on exactly 17 digits being present: six of region, eight of birth date, three
  // of sequence.
  for (int k = 0; k < 17; ++k)
    sum += (id[k] - '0') * weights[k];
  // The remainder indexes the eleven check characters: a sum of 200 leaves 2 and gives X.
  id += "10X98765432"[sum % 11];
  return id;
}

inline QByteArray mobile(Rng &rng) {
  static const char *const prefixes[] = {"130", "131", "132", "133", "135", "136", "137", "138",
                                         "139", "150", "151", "152", "155", "157", "158", "159",
                                         "180", "181", "186", "187", "188", "189"};
  return fmt("%s%08d", prefixes[rng.below(22)], rng.below(100000000));
}

inline QByteArray address(Rng &rng) {
  static const char *const districts[] = {"杭州市西湖区", "杭州市拱墅区", "杭州市上城区",
                                          "杭州市滨江区", "杭州市余杭区"};
  static const char *const streets[] = {"文三路",   "文一西路", "古墩路",   "天目山路", "教工路",
                                        "学院路",   "莫干山路", "湖墅南路", "庆春路",   "解放路",
                                        "延安路",   "凤起路",   "体育场路", "留和路",   "丰潭路",
                                        "紫荆花路", "西溪路",   "余杭塘路"};
  // One draw per statement: the order of function arguments is unspecified.
  const char *district = districts[rng.below(5)];
  const char *street = streets[rng.below(18)];
  const int number = rng.between(1, 600);
  const int building = rng.between(1, 30);
  const int floor = rng.between(1, 18);
  // The flat number carries its floor: floor 12 and a draw of 3 give 1203.
  const int flat = floor * 100 + rng.between(1, 4);
  return fmt("%s%s%d号%d幢%d室", district, street, number, building, flat);
}

inline const char *ethnicGroup(Rng &rng) {
  // The remaining 6% is shared evenly by seven groups at the cost of a second draw.
  if (rng.chance(0.94))
    return "汉族";
  return rng.pick({"回族", "壮族", "满族", "畲族", "土家族", "苗族", "蒙古族"});
}

} // namespace mkdb::demo
