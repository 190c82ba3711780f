#!/usr/bin/env python3
# Drafts a drawn form's page source (data/graphic/<LAYOUT>.pg) from its
# print layout: each layout line's captions in the form's proportional
# type on the same grid line, its line number in bold, leader dots up to
# its entry box, a box around every amount and a rule under every text
# entry, with the title block given on the command line. The draft is then
# read, looked at and edited by hand like any page source.
#
# Usage: pgdraft.py METRICS LAYOUT.lay TITLE.json > LAYOUT.pg
import json, re, sys

metrics_path, layout_path, title_path = sys.argv[1:4]
adv = {}
for line in open(metrics_path):
    w = line.split()
    if w and w[0] == 'glyph':
        adv[(int(w[1]), int(w[2]))] = int(w[3])
    elif w and w[0] == 'space':
        adv[(int(w[1]), 32)] = int(w[2])

def width(font, text):  # page units
    t = text.replace('—', '\x01')
    return sum(adv.get((font, ord(c)), adv.get((font, 32), 0)) for c in t)

def col(c):  # page units of data column c
    return 1800 + 360 * c

def inch(u):
    return '%.3f' % (u / 3600)

# The form's right edge follows the last column that prints an amount, so
# that a negative figure's ")" in its sign position stays in its box: 7.78
# inches up to column 71, 7.80 for column 72, 7.89 for column 73. It is
# known only after the last line; until then a place at the edge is written
# {edge} and a box side {right:U} (U page units, at most the edge).
EdgeOf = {72: 28080, 73: 28404}
last_amount = 0

title = json.load(open(title_path))
name = re.search(r'^layout:\s*(\S+)', open(layout_path).read(), re.M).group(1)
lines = []
for raw in open(layout_path):
    raw = raw.rstrip('\n')
    if raw.startswith('|'):
        body = raw[1:]
        text, _, vars_ = body.partition('`')
        lines.append((text.rstrip(), vars_.split()))

picture = 10
out = ['# %s as drawn in the PDF copy: the figures of layout %s stand on the' % (title['caption'], name),
       '# grid of its lines (line k at L<k>, column c at C<c>). Format:',
       '# data/graphic/README.md.',
       'page: %s' % name]
first_body = title.get('first', 2)
shift = max(0, 2 - first_body)  # the title block takes grid lines 0 and 1
places = title.get('places')  # [[K1, K2, G], ...]: said outright
grid = {}
if places:
    for k1, k2, g in places:
        for kk in range(k1, k2 + 1):
            grid[kk] = g + kk - k1
    out += ['text-lines: %d' % (max(grid.values()) + 1)]
    out += ['place %d %d %d' % tuple(pl) for pl in places] + ['']
elif shift:
    out += ['text-lines: %d' % (len(lines) + shift),
            '# the name line is the layout\'s line %d: every line lands %d grid line(s) lower' % (first_body, shift),
            'place 0 %d %d' % (len(lines) - 1, shift), '']
else:
    out += ['text-lines: %d' % len(lines), '']
# ---- title block (layout lines 0 and 1 carry no figures)
t = title
out += ['# ---------------------------------------------------------------- title',
        'font 4', 'text 0.30 0.43 "%s"' % t['form'], 'font 3', 'text 0.30 0.50 "%s"' % t['sub'],
        'text 0.30 0.57 "Department of the Treasury"', 'text 0.30 0.64 "Internal Revenue Service"',
        'vline 1.80 0.37 0.69', 'font 5', 'ctext 3.95 0.49 "%s"' % t['title'], 'font 3']
for i, s in enumerate(t.get('notes', [])):
    out.append('ctext 3.95 %.3f "%s"' % (0.585 + 0.07 * i, s))
out += ['vline 6.10 0.37 0.69', 'font 6', 'text 6.17 0.655 "1993"', 'font 3',
        'text {omb} 0.47 "%s"' % t['omb'], 'text {omb} 0.575 "Attachment"',
        'text {omb} 0.655 "Sequence No. %s"' % t['seq'], 'hline 0.28 {edge} 0.69 1.2pt', '']

numre = re.compile(r'^(\d{1,2}[a-z]?|[a-z])$')
current_number = None
pending_number = None
skip = set(title.get('skip', []))
for k0, (text, vars_) in enumerate(lines):
    k = grid.get(k0, k0 + shift)
    if k0 in skip:
        continue
    if k0 < first_body:
        continue
    out.append('# layout line %d' % k0)
    if k0 == first_body and not t.get('custom_name'):
        out += ['font 3', 'text C0 L%d "%s"' % (k, text[:50].strip()), 'text C56.5 L%d "%s"' % (k, text[50:].strip()), '']
        continue
    # fields: runs of ~, split among the variables of the run
    fields = []
    vi = 0
    for m in re.finditer(r'~+', text):
        s, e = m.start(), m.end()
        run = []
        x = s
        while x < e and vi < len(vars_):
            v = vars_[vi]; vi += 1
            pm = re.search(r'\{([^}]*)\}', v)
            base = v.lstrip('^@')
            isnum = base[0] in 'FGHAW'
            if pm:
                picture = len(pm.group(1))
            wm = re.search(r':(\d+)$', v.split('{')[0]) if not isnum else None
            if isnum:
                w = picture
            elif wm and not re.match(r'^[a-z]:[a-z_0-9.]+:(\d+)$', base) and re.match(r'^[a-z]\d+:\d+$', base):
                w = int(wm.group(1))
            elif wm and re.match(r'^[a-z]:[a-z_0-9.]+:\d+$', base):
                w = int(wm.group(1))
            else:
                w = None
            if not w:
                w = e - x
            run.append([v, isnum, w])
            x += w
        x = s
        for v, isnum, w in run:
            fields.append((x, min(e, x + w), isnum, v))
            x += w
    blank = re.sub(r'~', ' ', text)
    # checkbox brackets around one-column fields
    boxes = [f for f in fields if f[1] - f[0] == 1 and f[0] > 0 and text[f[0] - 1:f[0]] == '[' and text[f[1]:f[1] + 1] == ']']
    for f in boxes:
        blank = blank[:f[0] - 1] + '   ' + blank[f[1] + 1:]
    # parentheses the text form prints around an amount: the box stands for them
    for s0, e0, isnum, v in fields:
        if isnum and s0 > 0 and blank[s0 - 1] == '(' and blank[e0:e0 + 1] == ')':
            blank = blank[:s0 - 1] + ' ' + blank[s0:e0] + ' ' + blank[e0 + 1:]
        elif isnum and blank[e0:e0 + 1] == ')':  # closes a caption's parenthesis: the box does
            blank = blank[:e0] + ' ' + blank[e0 + 1:]
    # the last column stands at 7.8 inches: a sign there (8829's "%") is left to its box
    chunks = [(m.start(), m.group(0)) for m in re.finditer(r'\S+(?: \S+)*', blank) if m.start() < 73]
    items = []
    for s, c in chunks:
        parts = c.split(' ', 1)
        if s <= 13 and numre.match(parts[0]) and (s >= 8 or s <= 3):
            current_number = parts[0]
            items.append(('num', s, parts[0]))
            if len(parts) > 1:
                items.append(('cap', s + len(parts[0]) + 1, parts[1]))
        elif s < 9 and k >= 4 and t.get('margin', True) and s + len(c) <= 11:
            items.append(('margin', s, c))
        else:
            items.append(('cap', s, c))
    if not any(i[0] == 'num' for i in items) and not (items and items[0][0] == 'cap' and items[0][1] < 12 and not fields):
        pass
    # Where each item ends, for the room before a box.
    ends = []
    for kind, s, c in items:
        c2 = c
        m = re.match(r'^(.*?)\s*(\.{2,}[ .]*)$', c2)
        if m and kind == 'cap':
            c2 = m.group(1)
        font = {'num': 2, 'margin': 4, 'cap': 1}[kind]
        ends.append((col(s), col(s) + width(font, c2.replace('--', '—'))))
    # The line number in a cell before the first amount box of a numbered
    # line, as the form has it, where the room before the box is free.
    cells = {}
    CellWidth = 864  # 0.24 inch
    own = [c for kind, s1, c in items if kind == 'num']
    numbered = own[0] if own else pending_number
    has_amount = any(f[2] for f in fields)
    # a numbered line without an amount hands its number to the next line
    pending_number = numbered if own and not has_amount else (None if has_amount else pending_number)
    if numbered:
        current_number = numbered
        for s0, e0, isnum, v in fields:
            if not isnum or (s0, e0, isnum, v) in boxes:
                continue
            left = col(s0) - 144 - CellWidth
            before = [b for a, b in ends if a < col(s0)] + [col(f[1]) + 72 for f in fields if f[1] <= s0]
            if all(b < left - 200 for b in before):
                cells[s0] = left
            break
    for kind, s, c in items:
        lead = False
        m = re.match(r'^(.*?)\s*(\.{2,}[ .]*)$', c)
        if m and kind == 'cap':
            c, lead = m.group(1), True
        c = c.replace('--', '—').replace('"', '\\"')
        font = {'num': 2, 'margin': 4, 'cap': 1}[kind]
        if not c:
            x0 = col(s)
        else:
            out.append('font %d' % font)
            out.append('text C%s L%d "%s"' % (('%g' % s), k, c))
            x0 = col(s) + width(font, c.replace('\\"', '"'))
        nxt = [f for f in fields if f[0] >= s]
        if lead and nxt:
            stop = cells.get(nxt[0][0], col(nxt[0][0]) - 144) - 288
            if stop - x0 > 700:
                out.append('font 1')
                out.append('leader %s %s L%d' % (inch(x0 + 180), inch(stop), k))
    for s0, left in cells.items():
        out.append('font 2')
        out.append('rtext C%g-0.09 L%d "%s"' % (s0, k, current_number))
        out.append('frame %s T%d C%g-0.04 B%d' % (inch(left), k, s0, k))
    for s, e, isnum, v in fields:
        if (s, e, isnum, v) in boxes:
            out.append('cell %d %d' % (s, k))
        elif isnum:
            after = [c0 for c0, _ in chunks if c0 >= e] + [f[0] for f in fields if f[0] >= e]
            last_amount = max(last_amount, e - 1)
            right = min([col(e) + 72] + [col(a) - 90 for a in after])
            right = min(max(right, col(e) + 60), EdgeOf.get(e - 1, 28008))  # not past its own column's edge
            out.append('frame C%g-0.04 T%d {right:%d} B%d' % (s, k, right, k))
        elif v.startswith('n'):
            pass
        else:
            out.append('hline C%g {right:%d} B%d' % (s, col(e), k))
    out.append('')
# name and number line
out += ['# ---------------------------------------------------------------- name and number',
        'hline 0.28 {edge} B3 1.2pt', 'vline C56 0.70 B3']
edge = EdgeOf.get(last_amount, 28008)
omb = 25452 + max(0, edge - 28080)  # 7.07 inches, or as far right as the edge moves past 7.80
draft = re.sub(r'\{right:(\d+)\}', lambda m: inch(min(int(m.group(1)), edge)), '\n'.join(out))
print(draft.replace('{edge}', '%.2f' % (edge / 3600)).replace('{omb}', '%.2f' % (omb / 3600)))
