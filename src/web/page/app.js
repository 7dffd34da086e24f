// The selection page: a duty-point form, the ranked list and the chosen pump, all kept in the address so a
// selection can be bookmarked and shared. Every number comes from the server's JSON API; the page converts
// only for display, with the unit factors the server states.

const $ = (id) => document.getElementById(id);

// Query parameters the page keeps in its address, in the order they are written.
const DUTY_FIELDS = ['flow', 'head', 'npsha', 'viscosity', 'density', 'types', 'speeds', 'limit'];
// The list asks for the best this many unless the form says otherwise ("all" for every candidate): a
// large catalogue finds thousands for one duty point.
const DEFAULT_LIMIT = 50;
const UNIT_FIELDS = ['flow-unit', 'head-unit', 'npsha-unit', 'viscosity-unit', 'density-unit'];

const state = {
  units: null,      // {quantity: {default, units: [{name, scale, offset}]}}
  results: null,    // the last select document
  sort: { key: 'rank', dir: 1 },
  pump: null,       // the chosen pump's name
  limit: null,      // how many candidates the last selection asked for, null for all
};

// ---- units -------------------------------------------------------------------------------------------

function unitOf(quantity, name) {
  const q = state.units && state.units.quantities[quantity];
  return q ? q.units.find((u) => u.name === name) : undefined;
}

// A working-unit value shown in `name` (value = working * scale + offset).
function fromWorking(quantity, name, value) {
  const u = unitOf(quantity, name);
  return u ? value * u.scale + u.offset : value;
}

function toWorking(quantity, name, value) {
  const u = unitOf(quantity, name);
  return u ? (value - u.offset) / u.scale : value;
}

// A number as a person reads it: up to `digits` significant digits, no trailing zeros.
function show(value, digits = 4) {
  if (value === null || value === undefined || !Number.isFinite(value)) return '–';
  const text = Number(value.toPrecision(digits));
  return String(text);
}

// Powers are shown to as many digits wherever they appear.
const POWER_DIGITS = 4;

function fillUnitSelects() {
  for (const select of document.querySelectorAll('select[data-quantity]')) {
    const q = state.units.quantities[select.dataset.quantity];
    select.replaceChildren(...q.units.map((u) => new Option(u.name, u.name)));
    select.value = q.default;
    select.dataset.previous = select.value;
  }
  const types = state.units.types;
  $('coverage-type').replaceChildren(...types.map((t) => new Option(t, t)));
}

// ---- address -----------------------------------------------------------------------------------------

function readAddress() {
  const p = new URLSearchParams(location.search);
  for (const f of DUTY_FIELDS) if (p.has(f)) $(f).value = p.get(f);
  for (const f of UNIT_FIELDS) {
    if (!p.has(f)) continue;
    const select = $(f);
    if ([...select.options].some((o) => o.value === p.get(f))) select.value = select.dataset.previous = p.get(f);
  }
  if (p.has('area')) $('area').value = p.get('area');
  if (p.has('type')) $('coverage-type').value = p.get('type');
  if (p.has('coverage-speeds')) $('coverage-speeds').value = p.get('coverage-speeds');
  state.pump = p.get('pump');
  return p;
}

function writeAddress() {
  const p = new URLSearchParams();
  for (const f of DUTY_FIELDS) if ($(f).value.trim() !== '') p.set(f, $(f).value.trim());
  for (const f of UNIT_FIELDS) {
    const select = $(f);
    if (select.value !== state.units.quantities[select.dataset.quantity].default) p.set(f, select.value);
  }
  if (state.pump) p.set('pump', state.pump);
  if ($('area').value !== 'Safe Area') p.set('area', $('area').value);
  if (!$('view-coverage').hidden) {
    p.set('tab', 'coverage');
    p.set('type', $('coverage-type').value);
    p.set('coverage-speeds', $('coverage-speeds').value.trim());
  }
  const query = p.toString();
  history.replaceState(null, '', query ? `?${query}` : location.pathname);
}

// The duty parameters of an API request, as the form holds them.
function dutyQuery() {
  const p = new URLSearchParams();
  for (const f of DUTY_FIELDS) if ($(f).value.trim() !== '') p.set(f, $(f).value.trim());
  for (const f of UNIT_FIELDS) if ($(f).value) p.set(f, $(f).value);
  const limit = $('limit').value.trim();
  if (limit === '') p.set('limit', String(DEFAULT_LIMIT));
  else if (limit.toLowerCase() === 'all') p.delete('limit');
  return p;
}

// Asks for more of the ranking than the list shows: `count` more, or every candidate.
function showMore(count) {
  $('limit').value = count === null ? 'all' : String((state.limit || DEFAULT_LIMIT) + count);
  runSelection();
}

// ---- requests ----------------------------------------------------------------------------------------

class ApiError extends Error {
  constructor(body, status) {
    super(body && body.error ? body.error.message : `the server answered ${status}`);
    this.body = body;
    this.status = status;
  }
}

async function api(path, params) {
  const response = await fetch(params ? `${path}?${params}` : path, { headers: { Accept: 'application/json' } });
  let body = null;
  try {
    body = await response.json();
  } catch {
    body = null;
  }
  if (!response.ok) throw new ApiError(body, response.status);
  return body;
}

function showMessage(element, error) {
  for (const input of document.querySelectorAll('[aria-invalid]')) input.removeAttribute('aria-invalid');
  if (!error) {
    element.hidden = true;
    element.textContent = '';
    return;
  }
  element.textContent = error.message;
  element.hidden = false;
  const parameter = error.body && error.body.error && error.body.error.parameter;
  if (parameter) {
    const input = $(parameter.replace(/-unit$/, '')) || $(parameter);
    if (input) {
      input.setAttribute('aria-invalid', 'true');
      input.setAttribute('aria-describedby', element.id);
    }
  }
}

// ---- the ranked list ---------------------------------------------------------------------------------

function rowsOf(doc) {
  return doc.candidates.map((c) => ({
    rank: c.rank,
    name: c.name,
    value: c.value,
    impeller: c.spec.ImpSize,
    efficiency: c.spec.Efficiency,
    power: c.PowerRated,
    // null where the pump has no NPSH requirement, as the command line's table shows '-'
    npshr: c.NPSHRequired,
    npshTest: c.margins ? c.margins.NPSH : 'not tested',
    npshMargin: c.margins ? c.margins.NPSHMargin : null,
    reserve: c.margins ? c.margins.HeadReserve : null,
    flags: c.flags || [],
    red: c.bRed,
  }));
}

function renderResults() {
  const doc = state.results;
  const table = $('results');
  const tbody = table.tBodies[0];
  if (!doc) return;
  const rows = rowsOf(doc);
  const { key, dir } = state.sort;
  rows.sort((a, b) => {
    const x = a[key];
    const y = b[key];
    if (typeof x === 'string' || typeof y === 'string') return dir * String(x).localeCompare(String(y));
    return dir * ((x ?? -Infinity) - (y ?? -Infinity)) || a.rank - b.rank;
  });
  for (const th of table.tHead.rows[0].cells) {
    th.setAttribute('aria-sort', th.dataset.key === key ? (dir > 0 ? 'ascending' : 'descending') : 'none');
  }
  const powerUnit = state.units.powerUnit;
  const headUnit = $('head-unit').value;
  for (const span of table.querySelectorAll('[data-unit="power"]')) span.textContent = powerUnit.label;
  for (const span of table.querySelectorAll('[data-unit="head"]')) span.textContent = headUnit;
  tbody.replaceChildren(
    ...rows.map((r) => {
      const tr = document.createElement('tr');
      tr.dataset.pump = r.name;
      tr.dataset.rank = r.rank;
      tr.dataset.red = r.red;
      tr.tabIndex = 0;
      if (r.red) tr.classList.add('red');
      tr.setAttribute('aria-selected', r.name === state.pump ? 'true' : 'false');
      const cells = [
        [String(r.rank), 'rank'],
        [r.name, 'name'],
        [show(r.value), 'value num'],
        [show(r.impeller), 'impeller num'],
        [show(r.efficiency, 3), 'efficiency num'],
        [show(r.power * powerUnit.scale, POWER_DIGITS), 'power num'],
        [r.npshr === null || r.npshr === undefined ? '–' : show(fromWorking('head', headUnit, r.npshr), 3), 'npshr num'],
        // A submersible pump carries no NPSH requirement: say so rather than pass it silently.
        [r.npshTest === 'not checked' ? 'not checked'
          : r.npshMargin === null || r.npshMargin === undefined ? '–'
            : show(fromWorking('head', headUnit, r.npshMargin), 3), 'npsh-margin num'],
        [r.reserve === null || r.reserve === undefined ? '–' : show(fromWorking('head', headUnit, r.reserve), 3),
          'reserve num'],
        [r.flags.join(', '), 'flags'],
      ];
      for (const [text, cls] of cells) {
        const td = document.createElement('td');
        td.textContent = text;
        td.className = cls;
        tr.append(td);
      }
      return tr;
    }),
  );
  table.hidden = rows.length === 0;
  const summary = $('results-summary');
  // A list as long as the limit may have been cut short.
  const cut = state.limit !== null && rows.length >= state.limit;
  $('results-more').hidden = !cut;
  if (rows.length === 0) {
    summary.textContent = doc.message || 'No pump of the catalogue reaches this duty point.';
  } else {
    const red = rows.filter((r) => r.red).length;
    summary.textContent = (cut ? `The best ${rows.length}` : `${rows.length}`) +
      ` pump${rows.length === 1 ? '' : 's'}, best first` +
      (red ? `; ${red} marked ! have a defect` : '') + '. Choose a row for its curve sheet.';
  }
}

async function runSelection() {
  showMessage($('message'), null);
  $('select-button').disabled = true;
  try {
    const query = dutyQuery();
    state.limit = query.has('limit') ? Number(query.get('limit')) : null;
    state.results = await api('/api/select', query);
    renderResults();
    const chosen = state.pump && state.results.candidates.some((c) => c.name === state.pump) ? state.pump : null;
    if (chosen) await choosePump(chosen, false);
    else hidePump();
  } catch (error) {
    state.results = null;
    $('results').hidden = true;
    $('results-more').hidden = true;
    $('results-summary').textContent = '';
    hidePump();
    showMessage($('message'), error);
  } finally {
    $('select-button').disabled = false;
    writeAddress();
  }
}

// ---- the chosen pump ---------------------------------------------------------------------------------

function hidePump() {
  $('pump').hidden = true;
}

function factsList(element, entries) {
  element.replaceChildren(
    ...entries.flatMap(([label, text]) => {
      const dt = document.createElement('dt');
      dt.textContent = label;
      const dd = document.createElement('dd');
      dd.textContent = text;
      return [dt, dd];
    }),
  );
}

// A power in W in the page's one power unit.
function power(watts) {
  const unit = state.units.powerUnit;
  return `${show(watts * unit.scale, POWER_DIGITS)} ${unit.label}`;
}

function renderRating(doc) {
  const s = doc.spec;
  const flowUnit = $('flow-unit').value;
  const headUnit = $('head-unit').value;
  const q = (v) => `${show(fromWorking('flow', flowUnit, v))} ${flowUnit}`;
  const h = (v) => `${show(fromWorking('head', headUnit, v))} ${headUnit}`;
  factsList($('rating'), [
    ['Impeller', `${show(s.ImpSize)} mm`],
    ['Efficiency', `${show(s.Efficiency, 3)} %`],
    ['Shaft power (water)', power(s.Power)],
    // '–' where the pump has no NPSH requirement, as in the list and the command line's tables.
    ['NPSH required', doc.NPSHRequired === null || doc.NPSHRequired === undefined ? '–' : h(doc.NPSHRequired)],
    ['Best efficiency', `${show(s.BEP, 3)} % at ${q(s.QBEP)}, ${h(s.HBEP)}`],
    // The rated curve's ends and the allowable region are different flows.
    ['Allowable flow', `${q(s.QAllowableMin)} to ${q(s.QAllowableMax)}`],
    ['Rated curve', `${q(s.Qmin)} to ${q(s.Qmax)}`],
    ['Shut-off head', h(s.ShutOffHead)],
    ['Defects', doc.flags.length ? doc.flags.join(', ') : 'none'],
  ]);
  $('rating').dataset.efficiency = s.Efficiency;
  const note = $('pump-note');
  note.hidden = doc.bInside !== false;
  note.textContent = doc.bInside === false ? 'The duty point lies outside this pump’s curves: the figures are extrapolated.' : '';
}

// A JSON object as facts, numbers with the units the document states.
function renderObject(element, object, units = {}) {
  const entries = [];
  for (const [key, value] of Object.entries(object)) {
    if (key === 'version' || value === null || typeof value === 'object') continue;
    // Powers take the page's one power unit, whatever unit the document states them in.
    if (typeof value === 'number' && (units[key] === 'W' || units[key] === 'kW')) {
      entries.push([key, power(units[key] === 'kW' ? value * 1000 : value)]);
      continue;
    }
    const unit = units[key] ? ` ${units[key]}` : '';
    entries.push([key, typeof value === 'number' ? `${show(value)}${unit}` : `${value}${unit}`]);
  }
  factsList(element, entries);
}

function renderMotor(doc) {
  const element = $('motor');
  const box = document.createElement('dl');
  box.className = 'facts';
  box.id = 'motor-facts';
  const motor = doc.motor || doc;
  renderObject(box, motor, doc.units || {});
  element.replaceChildren(box);
  element.dataset.kw = motor.KW ?? '';
}

function renderEquipment(doc) {
  const element = $('equipment');
  const parts = [];
  for (const [key, value] of Object.entries(doc)) {
    if (key === 'version' || key === 'units' || value === null || typeof value !== 'object' || Array.isArray(value)) continue;
    const h = document.createElement('h4');
    h.textContent = key;
    const dl = document.createElement('dl');
    dl.className = 'facts';
    renderObject(dl, value, doc.units || {});
    parts.push(h, dl);
  }
  if (parts.length === 0) {
    const p = document.createElement('p');
    p.textContent = 'No equipment data for this pump.';
    parts.push(p);
  }
  element.replaceChildren(...parts);
}

function failInto(element, error) {
  const p = document.createElement('p');
  p.className = 'note';
  p.textContent = error.message;
  element.replaceChildren(p);
}

async function choosePump(name, focus = true) {
  state.pump = name;
  for (const tr of $('results').tBodies[0].rows) tr.setAttribute('aria-selected', tr.dataset.pump === name ? 'true' : 'false');
  const panel = $('pump');
  panel.hidden = false;
  panel.dataset.pump = name;
  $('pump-name').textContent = name;
  const duty = dutyQuery();
  duty.delete('types');
  duty.delete('speeds');
  duty.delete('limit');
  duty.set('name', name);
  // The NPSH test belongs to the rating; the sheet and the motor do not take it.
  const withoutNpsh = new URLSearchParams(duty);
  withoutNpsh.delete('npsha');
  withoutNpsh.delete('npsha-unit');
  $('sheet').src = `/api/sheet.svg?${withoutNpsh}`;
  $('sheet-pdf').href = `/api/sheet.pdf?${withoutNpsh}`;
  $('sheet-pdf').setAttribute('download', `${name}.pdf`);
  const offer = new URLSearchParams(duty);
  offer.set('area', $('area').value);
  $('datasheet-pdf').href = `/api/datasheet.pdf?${offer}`;
  $('datasheet-pdf').setAttribute('download', `${name}-data-sheet.pdf`);
  writeAddress();
  const motorQuery = new URLSearchParams(withoutNpsh);
  motorQuery.set('area', $('area').value);
  const equipmentQuery = new URLSearchParams({ name });
  const [rate, motor, equipment] = await Promise.allSettled([
    api('/api/rate', duty),
    api('/api/motor', motorQuery),
    api('/api/equipment', equipmentQuery),
  ]);
  if ($('pump').dataset.pump !== name) return;  // another pump was chosen meanwhile
  if (rate.status === 'fulfilled') renderRating(rate.value);
  else failInto($('rating'), rate.reason);
  if (motor.status === 'fulfilled') renderMotor(motor.value);
  else failInto($('motor'), motor.reason);
  if (equipment.status === 'fulfilled') renderEquipment(equipment.value);
  else failInto($('equipment'), equipment.reason);
  panel.dataset.ready = 'true';
  if (focus) $('pump-name').scrollIntoView({ block: 'nearest' });
}

// ---- coverage ----------------------------------------------------------------------------------------

async function drawCoverage() {
  const params = new URLSearchParams({ type: $('coverage-type').value, speeds: $('coverage-speeds').value.trim() });
  showMessage($('coverage-message'), null);
  const img = $('coverage');
  try {
    // Ask for the JSON error first so a bad speed list reads as a message, not as a broken picture.
    const response = await fetch(`/api/coverage.svg?${params}`);
    if (!response.ok) throw new ApiError(await response.json().catch(() => null), response.status);
    const blob = await response.blob();
    if (img.src.startsWith('blob:')) URL.revokeObjectURL(img.src);
    img.src = URL.createObjectURL(blob);
    img.hidden = false;
  } catch (error) {
    img.hidden = true;
    showMessage($('coverage-message'), error);
  }
  writeAddress();
}

// ---- tabs --------------------------------------------------------------------------------------------

function showTab(name) {
  for (const [tab, view] of [['tab-selection', 'view-selection'], ['tab-coverage', 'view-coverage']]) {
    const on = tab === `tab-${name}`;
    $(tab).setAttribute('aria-selected', on ? 'true' : 'false');
    $(tab).tabIndex = on ? 0 : -1;
    $(view).hidden = !on;
  }
  writeAddress();
}

// ---- wiring ------------------------------------------------------------------------------------------

function convertInput(select) {
  const input = $(select.id.replace(/-unit$/, ''));
  const from = select.dataset.previous;
  const to = select.value;
  select.dataset.previous = to;
  const text = input.value.trim();
  const value = Number(text);
  if (text === '' || !Number.isFinite(value)) return;
  const quantity = select.dataset.quantity;
  const converted = fromWorking(quantity, to, toWorking(quantity, from, value));
  input.value = String(Number(converted.toPrecision(6)));
}

async function start() {
  try {
    state.units = await api('/api/units');
  } catch (error) {
    showMessage($('message'), error);
    return;
  }
  fillUnitSelects();
  api('/api/pumps').then((doc) => {
    const n = doc.pumps ? doc.pumps.length : 0;
    $('catalogue').textContent = `${state.units.catalogue} · ${n} pump${n === 1 ? '' : 's'}`;
  }, () => {});

  const params = readAddress();

  $('duty-form').addEventListener('submit', (event) => {
    event.preventDefault();
    state.pump = null;
    runSelection();
  });
  for (const select of document.querySelectorAll('select[data-quantity]')) {
    select.addEventListener('change', () => {
      convertInput(select);
      renderResults();
      if (state.pump && !$('pump').hidden) choosePump(state.pump, false);
      else writeAddress();
    });
  }
  $('more-button').addEventListener('click', () => showMore(DEFAULT_LIMIT));
  $('all-button').addEventListener('click', () => showMore(null));
  $('area').addEventListener('change', () => state.pump && choosePump(state.pump, false));
  for (const th of $('results').tHead.rows[0].cells) {
    th.querySelector('button').addEventListener('click', () => {
      const key = th.dataset.key;
      state.sort = { key, dir: state.sort.key === key ? -state.sort.dir : 1 };
      renderResults();
    });
  }
  const tbody = $('results').tBodies[0];
  tbody.addEventListener('click', (event) => {
    const tr = event.target.closest('tr');
    if (tr) choosePump(tr.dataset.pump);
  });
  tbody.addEventListener('keydown', (event) => {
    const tr = event.target.closest('tr');
    if (!tr) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      choosePump(tr.dataset.pump);
    } else if (event.key === 'ArrowDown' && tr.nextElementSibling) {
      event.preventDefault();
      tr.nextElementSibling.focus();
    } else if (event.key === 'ArrowUp' && tr.previousElementSibling) {
      event.preventDefault();
      tr.previousElementSibling.focus();
    }
  });
  $('tab-selection').addEventListener('click', () => showTab('selection'));
  $('tab-coverage').addEventListener('click', () => showTab('coverage'));
  for (const tab of [$('tab-selection'), $('tab-coverage')]) {
    tab.addEventListener('keydown', (event) => {
      if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
      const other = tab.id === 'tab-selection' ? 'coverage' : 'selection';
      showTab(other);
      $(`tab-${other}`).focus();
    });
  }
  $('coverage-form').addEventListener('submit', (event) => {
    event.preventDefault();
    drawCoverage();
  });

  if (params.get('tab') === 'coverage') {
    showTab('coverage');
    drawCoverage();
  }
  if ($('flow').value && $('head').value) await runSelection();
  document.body.dataset.ready = 'true';
}

start();
