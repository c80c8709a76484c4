-- Auxiliary work of the benchmark plant, over the same five years as its shift records:
-- on every working day 24 to 47 records (about 36), on four days off in ten 2 to 9 records;
-- three in five are auxiliary works (7777) at the norm price of 150 an hour, two in five
-- hours paid at the average piece rate (7778); 1 to 8 hours, a third of them a whole shift
-- of 8; about one in seven is night work. A day off doubles the price, night work adds a
-- fifth (both: 2.4 times). The records fall on any of the 400 workers and on the plant's
-- twelve groups (a fifth of the auxiliary works on the auxiliary group); every month's
-- average-rate records are priced as the office's calculation left them; the auxiliary rows
-- of the hours grid hold each day's hours of their key. Applied by bench/generate.sql, or
-- on its own to a plant generated without it (then in one transaction). Deterministic.
SELECT setseed(0.57);

CREATE TEMP TABLE bench_aux_days AS
SELECT d::date AS d_date,
       extract(isodow FROM d) >= 6 AS day_off,
       CASE WHEN extract(isodow FROM d) < 6 THEN 24 + floor(random() * 24)::int
            WHEN random() < 0.4 THEN 2 + floor(random() * 8)::int
            ELSE 0 END AS records
FROM generate_series(date '2021-12-01', date '2026-11-30', interval '1 day') d;

-- Each record's draws: kind, worker, group, night, hours.
CREATE TEMP TABLE bench_aux AS
SELECT d.d_date, d.day_off, r,
       random() AS kind, random() AS worker, random() AS aux_group, random() AS grp,
       random() AS night, random() AS hours
FROM bench_aux_days d
CROSS JOIN LATERAL generate_series(1, d.records) r;

INSERT INTO accounts_dep.fatigue (id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, cnt, price,
                                  i_holiday, i_night)
SELECT CASE WHEN x.id_o = 7777 AND x.aux_group < 0.2 THEN 2 ELSE 1001 + floor(x.grp * 12)::int END,
       x.id_o, x.id_p, x.d_date, extract(month FROM x.d_date)::int, extract(year FROM x.d_date)::int, 1,
       x.cnt,
       -- As entered: the norm price of the kind (150 and 200 an hour) with its factors.
       n.price::numeric * CASE WHEN x.i_holiday = 1 THEN 2 ELSE 1 END
                        * CASE WHEN x.i_night = 1 THEN 1.2 ELSE 1 END,
       x.i_holiday, x.i_night
FROM (SELECT a.*,
             CASE WHEN a.kind < 0.6 THEN 7777 ELSE 7778 END AS id_o,
             1 + floor(a.worker * 400)::int AS id_p,
             CASE WHEN a.day_off THEN 1 ELSE 0 END AS i_holiday,
             CASE WHEN a.night < 0.15 THEN 1 ELSE 0 END AS i_night,
             (ARRAY[1, 2, 2, 3, 4, 4, 4, 6, 8, 8, 8, 8])[1 + floor(a.hours * 12)::int] AS cnt
      FROM bench_aux a) x
JOIN accounts_dep.norm n ON n.o_id = x.id_o
ORDER BY x.d_date, x.r;

-- The office ran the average-rate calculation for every month: each average-rate record gets
-- its worker's piece-work earnings per hour in the record's month, with its own factors.
UPDATE accounts_dep.fatigue f
SET price = coalesce((
        SELECT CASE WHEN coalesce(sum(s.time), 0)::numeric(10,2) = 0 THEN 0
                    ELSE coalesce(sum((s.kol_vo - s.brak) * ((s.cena + s.cena * f.i_night * 0.2)
                                      * (CASE WHEN f.i_holiday = 0 THEN 1 ELSE 2 END))) / sum(s.time),
                                  0)::numeric(10,2) END
        FROM accounts_dep.smena s
        WHERE s.w_id = f.id_p::int
          AND s.data >= date_trunc('month', f.d_date)::date
          AND s.data < (date_trunc('month', f.d_date) + interval '1 month')::date), 0)
WHERE f.id_o = 7778;

-- Auxiliary rows of the hours grid: shift 0, one per worker, kind, night flag, group and
-- month; a day's cell holds the hours of that key on that day (day and day-off records alike).
INSERT INTO accounts_dep.h_tabel (w_id, smena, i_type, i_night, id_nom, month, year,
    d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16,
    d17, d18, d19, d20, d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31)
SELECT id_p, 0, id_o, i_night, id_nom, i_mnth, i_year,
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 1),  sum(cnt) FILTER (WHERE extract(day FROM d_date) = 2),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 3),  sum(cnt) FILTER (WHERE extract(day FROM d_date) = 4),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 5),  sum(cnt) FILTER (WHERE extract(day FROM d_date) = 6),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 7),  sum(cnt) FILTER (WHERE extract(day FROM d_date) = 8),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 9),  sum(cnt) FILTER (WHERE extract(day FROM d_date) = 10),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 11), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 12),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 13), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 14),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 15), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 16),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 17), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 18),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 19), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 20),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 21), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 22),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 23), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 24),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 25), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 26),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 27), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 28),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 29), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 30),
    sum(cnt) FILTER (WHERE extract(day FROM d_date) = 31)
FROM accounts_dep.fatigue
GROUP BY id_p, id_o, i_night, id_nom, i_mnth, i_year;

DROP TABLE bench_aux;
DROP TABLE bench_aux_days;
ANALYZE accounts_dep.fatigue;
ANALYZE accounts_dep.h_tabel;
